#!/usr/bin/python3
# Hand-run comparison of the converter's readers with other tools (not part of the tests).
#
#   scripts/compare-with-peers.py encodings CORPUS [tonvelle-convert]
#       CORPUS/<encoding>/<n>/<k>.lrc holds a lyric file of n non-ASCII characters in that
#       encoding, <k>.txt its text in UTF-8. Each file is read by tonvelle-convert (converted to
#       UTF-8 LRC), uchardet, ICU's detector and chardet; a reading is right when its text is the
#       expected one. Prints the count right per encoding and length for each.
#   scripts/compare-with-peers.py subtitles CORPUS [tonvelle-convert]
#       Every .srt .ass .ssa .smi .sami .lrc file under CORPUS is converted to SRT by
#       tonvelle-convert and by ffmpeg; prints per file whether both read it and whether the cues
#       (times to the hundredth, text without markup) are the same.
#
# Needs uchardet, python3-chardet, libicu-dev and g++ for the first, ffmpeg for the second.
import collections, os, re, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ICU_PROGRAM = r'''
#include <unicode/ucsdet.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        UErrorCode e = U_ZERO_ERROR;
        UCharsetDetector* d = ucsdet_open(&e);
        ucsdet_setText(d, bytes.data(), int32_t(bytes.size()), &e);
        const UCharsetMatch* m = ucsdet_detect(d, &e);
        std::printf("%s\n", m && U_SUCCESS(e) ? ucsdet_getName(m, &e) : "none");
        ucsdet_close(d);
    }
}
'''

# What the detectors call encodings, as Python codecs.
CODECS = {
    "gb2312": "gb18030", "gbk": "gb18030", "gb18030": "gb18030", "big5": "big5hkscs", "big5-hkscs": "big5hkscs",
    "euc-kr": "cp949", "uhc": "cp949", "cp949": "cp949", "shift_jis": "cp932", "windows-31j": "cp932",
    "cp932": "cp932", "euc-jp": "euc_jp", "iso-2022-jp": "iso2022_jp", "utf-8": "utf-8", "ascii": "ascii",
    "utf-16le": "utf-16-le", "utf-16be": "utf-16-be", "utf-16": "utf-16", "windows-1250": "cp1250",
    "windows-1251": "cp1251", "windows-1252": "cp1252", "iso-8859-1": "latin-1", "iso-8859-2": "iso8859_2",
    "iso-8859-5": "iso8859_5", "koi8-r": "koi8_r", "maccyrillic": "mac_cyrillic", "ibm866": "cp866",
    "iso-8859-7": "iso8859_7", "windows-1253": "cp1253", "iso-8859-8": "iso8859_8", "windows-1255": "cp1255",
    "windows-1254": "cp1254", "iso-8859-9": "iso8859_9", "tis-620": "cp874", "windows-1256": "cp1256",
    "iso-8859-15": "iso8859_15", "mac-centraleurope": "mac_latin2", "ibm855": "cp855", "euc-tw": None,
    "x-euc-tw": None, "hz-gb-2312": "hz", "iso-2022-kr": "iso2022_kr", "iso-2022-cn": None, "johab": "johab",
    "utf-32": "utf-32", "x-iso-10646-ucs-4-3412": None, "windows-1257": "cp1257", "iso-8859-13": "iso8859_13",
}


def decoded(bytes_, name):
    codec = CODECS.get((name or "").strip().lower())
    if not codec:
        return None
    try:
        text = bytes_.decode(codec)
    except (UnicodeDecodeError, LookupError):
        return None
    return text.lstrip("\ufeff")


def ours(convert, path, workdir):
    out = os.path.join(workdir, "out.lrc")
    r = subprocess.run([convert, "-t", "lrc", "--no-header", "--encoding", "utf-8", "--force", "-o", out, path],
                       capture_output=True)
    if r.returncode != 0:
        return None
    return open(out, encoding="utf-8", newline="").read()


def encodings(corpus, convert):
    import chardet
    work = tempfile.mkdtemp()
    icu = os.path.join(work, "icudetect")
    with open(icu + ".cpp", "w") as f:
        f.write(ICU_PROGRAM)
    subprocess.run(["g++", "-O1", "-o", icu, icu + ".cpp", "-licui18n", "-licuuc"], check=True)
    right = collections.defaultdict(lambda: collections.Counter())
    totals = collections.Counter()
    for enc in sorted(os.listdir(corpus)):
        for n in sorted(os.listdir(os.path.join(corpus, enc)), key=int):
            d = os.path.join(corpus, enc, n)
            files = sorted(f for f in os.listdir(d) if f.endswith(".lrc"))
            paths = [os.path.join(d, f) for f in files]
            icu_names = subprocess.run([icu] + paths, capture_output=True, text=True).stdout.split("\n")
            for i, p in enumerate(paths):
                expected = open(p[:-4] + ".txt", encoding="utf-8", newline="").read()
                data = open(p, "rb").read()
                key = (enc, int(n))
                totals[key] += 1
                u = subprocess.run(["uchardet", p], capture_output=True, text=True).stdout.strip()
                readings = {
                    "tonvelle": ours(convert, p, work),
                    "uchardet": decoded(data, u),
                    "icu": decoded(data, icu_names[i]),
                    "chardet": decoded(data, chardet.detect(data)["encoding"]),
                }
                for tool, text in readings.items():
                    if text is not None and text.replace("\r\n", "\n") == expected.replace("\r\n", "\n"):
                        right[key][tool] += 1
    tools = ["tonvelle", "uchardet", "icu", "chardet"]
    print("%-13s %5s %5s  %s" % ("encoding", "n", "files", "  ".join("%8s" % t for t in tools)))
    for key in sorted(totals):
        print("%-13s %5d %5d  %s" % (key[0], key[1], totals[key], "  ".join("%8d" % right[key][t] for t in tools)))
    print("%-13s %5s %5d  %s" % ("all", "", sum(totals.values()),
                                 "  ".join("%8d" % sum(right[k][t] for k in totals) for t in tools)))


TIME = re.compile(r"(\d+):(\d\d):(\d\d)[,.](\d\d\d)\s*-->\s*(\d+):(\d\d):(\d\d)[,.](\d\d\d)")


def cues(srt):
    """(start, end, text) per cue of an SRT text; times in hundredths, text without tags and blanks."""
    out = []
    blocks = re.split(r"\r?\n\s*\r?\n", srt.replace("\r\n", "\n"))
    for b in blocks:
        lines = b.strip("\n").split("\n")
        for k, l in enumerate(lines):
            m = TIME.search(l)
            if m:
                g = [int(x) for x in m.groups()]
                start = ((g[0] * 60 + g[1]) * 60 + g[2]) * 100 + g[3] // 10
                end = ((g[4] * 60 + g[5]) * 60 + g[6]) * 100 + g[7] // 10
                text = re.sub(r"<[^>]*>|\{[^}]*\}", "", " ".join(lines[k + 1:]))
                text = re.sub(r"\\[Nn]", " ", text)
                out.append((start, end, re.sub(r"\s+", " ", text).strip()))
                break
    return sorted(out)


def subtitles(corpus, convert):
    work = tempfile.mkdtemp()
    summary = collections.Counter()
    for root, _, files in os.walk(corpus):
        for f in sorted(files):
            if not re.search(r"\.(srt|ass|ssa|smi|sami|lrc)$", f, re.I):
                continue
            path = os.path.join(root, f)
            a = os.path.join(work, "ours.srt")
            b = os.path.join(work, "ffmpeg.srt")
            r1 = subprocess.run([convert, "-t", "srt", "--encoding", "utf-8", "--force", "-o", a, path],
                                capture_output=True, text=True, errors="replace")
            r2 = subprocess.run(["ffmpeg", "-v", "error", "-y", "-sub_charenc", "UTF-8", "-i", path, b],
                                capture_output=True, text=True, errors="replace")
            if r2.returncode != 0:
                r2 = subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", path, b], capture_output=True, text=True, errors="replace")
            ok1, ok2 = r1.returncode == 0, r2.returncode == 0
            ext = f.rsplit(".", 1)[1].lower()
            if ok1 and ok2:
                c1 = cues(open(a, encoding="utf-8", errors="replace").read())
                c2 = cues(open(b, encoding="utf-8", errors="replace").read())
                # ffmpeg keeps cues with no text that the SRT writer leaves out.
                c2 = [c for c in c2 if c[2]]
                c1 = [c for c in c1 if c[2]]
                same = c1 == c2
                times = [c[:2] for c in c1] == [c[:2] for c in c2]
                state = "same" if same else "times-same" if times else "differ"
                detail = "" if same else " (%d vs %d cues)" % (len(c1), len(c2))
            else:
                state = "ours-only" if ok1 else "ffmpeg-only" if ok2 else "neither"
                detail = "" if ok1 else " " + r1.stderr.strip().split("\n")[0][:80]
            summary[(ext, state)] += 1
            print("%-12s %-60s%s" % (state, f[-60:], detail))
    print()
    for (ext, state), n in sorted(summary.items()):
        print("%-5s %-12s %d" % (ext, state, n))


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("encodings", "subtitles"):
        sys.exit(__doc__ or "usage: compare-with-peers.py encodings|subtitles CORPUS [tonvelle-convert]")
    convert = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "build", "bin", "tonvelle-convert")
    (encodings if sys.argv[1] == "encodings" else subtitles)(sys.argv[2], convert)
