#!/usr/bin/python3
"""Writes a corpus of small lyric files for measuring encoding detection (not part of the tests).

    scripts/gen-encodingcorpus.py CORPUS [SEED]

CORPUS/<encoding>/<n>/<k>.lrc is a timed lyric file in that encoding (no byte-order mark) whose
lines hold n non-ASCII characters in all, <k>.txt its text in UTF-8. Ten encodings, six lengths
(1, 2, 4, 8, 16, 32), sixty files a cell: 3,600 files. The lines are words of the language that
encoding is used for, drawn with SEED (default 1; any other seed gives a fresh corpus of the same
shape). Read it with build/bench/bench_encodingcorpus CORPUS [PEERS] and, for other detectors'
counts, scripts/compare-with-peers.py encodings CORPUS.
"""
import os
import random
import sys

# Words by language; a word's non-ASCII characters count towards the file's n.
WORDS = {
    "zh-hans": "我 你 他 她 爱 想 心 梦 风 雨 天空 世界 时间 永远 回忆 思念 眼泪 微笑 温柔 孤单 幸福 离开 等待 相信 "
               "未来 明天 昨天 故事 城市 夜晚 星星 月亮 阳光 花开 声音 拥抱 告别 远方 旅行 歌唱 快乐 寂寞 "
               "朋友 家 春天 秋天 大海 河流 山 路 灯 窗 手 脸 一起 不要 没有 可以 怎么 为什么 一直 曾经 "
               "谢谢 搁浅 晴天 稻香 安静 简单 勇气 倔强 后来 遇见 原谅 听说 如果 我们 你们 他们".split(),
    "zh-hant": "我 你 他 她 愛 想 心 夢 風 雨 天空 世界 時間 永遠 回憶 思念 眼淚 微笑 溫柔 孤單 幸福 離開 等待 相信 "
               "未來 明天 昨天 故事 城市 夜晚 星星 月亮 陽光 花開 聲音 擁抱 告別 遠方 旅行 歌唱 快樂 寂寞 "
               "朋友 家 春天 秋天 大海 河流 山 路 燈 窗 手 臉 一起 不要 沒有 可以 怎麼 為什麼 一直 曾經 "
               "謝謝 擱淺 晴天 稻香 安靜 簡單 勇氣 倔強 後來 遇見 原諒 聽說 如果 我們 你們 他們".split(),
    "ko": "사랑 사랑해 당신 우리 마음 눈물 하늘 바람 노래 기억 그대 오늘 내일 함께 혼자 안녕 미안해 고마워 "
          "보고 싶어 너무 정말 영원히 시간 세상 꿈 별 밤 빛 손 길 처음 마지막 행복 이별 그리움 웃음".split(),
    "ja": "愛 君 僕 私 心 夢 空 風 涙 笑顔 世界 時間 永遠 明日 今日 さよなら ありがとう ずっと いつも 好き "
          "会いたい 歌 声 星 夜 光 花 桜 雨 あなた 二人 一緒 未来 思い出 ひとり 恋 キミ ココロ メロディー".split(),
    "ru": "я ты он она мы любовь сердце мечта ветер дождь небо мир время навсегда память слёзы улыбка "
          "нежно один счастье уйти ждать верить завтра вчера город ночь звезда луна солнце песня друг "
          "дом весна осень море река Привет Москва Россия Люблю Только".split(),
    "western": "café crème déjà vu très été où à naïve garçon français élève über schön Grüße Mädchen "
               "Straße für Träume hören mañana corazón canción niño así también adiós señor "
               "coração não você lições Don’t I’m “love” …again – fiancée the night and you my heart "
               "love dream sky rain time forever with me tonight".split(),
    "central": "żółw gęś jaźń być się więc Kraków świat miłość serce marzenie dziękuję "
               "přítel dřevo moře řeka čas láska srdce život Děkuji ještě "
               "Árvíztűrő szív szerelem idő köszönöm álom ő "
               "ştiu că eşti inimă dragoste noapte and the night you my".split(),
}

ENCODINGS = {
    "GB18030": ("gb18030", "zh-hans"),
    "Big5": ("big5", "zh-hant"),
    "UTF-8": ("utf-8", "zh-hans"),
    "UTF-16LE": ("utf-16-le", "zh-hans"),
    "UTF-16BE": ("utf-16-be", "zh-hans"),
    "CP949": ("cp949", "ko"),
    "Shift-JIS": ("cp932", "ja"),
    "Windows-1250": ("cp1250", "central"),
    "Windows-1251": ("cp1251", "ru"),
    "Windows-1252": ("cp1252", "western"),
}
LENGTHS = (1, 2, 4, 8, 16, 32)
FILES = 60


def non_ascii(word):
    return sum(1 for c in word if ord(c) > 0x7F)


def words_with(rng, language, n):
    """Words of the language holding n non-ASCII characters in all, ASCII words between."""
    words = WORDS[language]
    chosen, left = [], n
    while left > 0:
        fitting = [w for w in words if non_ascii(w) <= left]
        word = rng.choice(fitting)
        # A word of more letters than are left is cut: a lyric line can end anywhere.
        if non_ascii(word) == 0 and not any(non_ascii(w) for w in fitting):
            break
        chosen.append(word)
        left -= non_ascii(word)
    return chosen


def lyric(rng, language, n):
    words = words_with(rng, language, n)
    spaced = language not in ("zh-hans", "zh-hant", "ja")
    lines, line = [], []
    for w in words:
        line.append(w)
        if len(line) >= rng.randint(2, 5):
            lines.append(line)
            line = []
    if line:
        lines.append(line)
    out = []
    for i, ws in enumerate(lines):
        cs = 100 + i * 317 + rng.randint(0, 99)
        out.append("[%02d:%02d.%02d]%s" % (cs // 6000, cs // 100 % 60, cs % 100, (" " if spaced else "").join(ws)))
    return "\r\n".join(out) + "\r\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    corpus = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    for name, (codec, language) in ENCODINGS.items():
        for n in LENGTHS:
            folder = os.path.join(corpus, name, str(n))
            os.makedirs(folder, exist_ok=True)
            for k in range(FILES):
                text = lyric(rng, language, n)
                assert sum(1 for c in text if ord(c) > 0x7F) == n, (name, n, text)
                with open(os.path.join(folder, "%d.lrc" % k), "wb") as f:
                    f.write(text.encode(codec))
                with open(os.path.join(folder, "%d.txt" % k), "w", encoding="utf-8", newline="") as f:
                    f.write(text)


if __name__ == "__main__":
    main()
