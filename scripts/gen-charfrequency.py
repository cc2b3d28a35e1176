#!/usr/bin/env python3
"""Writes src/common/charfrequencytables.h (the common-character tables the encoding choice scores with)
and the two lists of common characters the detection tests build their short lines from.

Simplified and Traditional characters are ranked apart, each by how often it occurs in text of its
own script: a character common in one script is often rare in the other (后, 干, 发 read from Big5
bytes are no sign of a Traditional text), and a Big5 text must be judged by Traditional usage.
  - Simplified: the word counts of jieba's dictionary (Debian python3-jieba), each word's count
    given to every character in it; the characters of the Tongyong Guifan Hanzi Biao's first level
    (Unihan kTGH, Debian unicode-data) are kept even when the counts rank them low.
  - Traditional: the word counts of Rime's essay (Debian rime-essay), counted the same way.
Hangul syllables: the hand list, then those in the most words of the Korean hunspell dictionary.
The hand lists below stay as the floor: a character in them is never ranked below its place there.
Run after changing a list or a source:  python3 scripts/gen-charfrequency.py
Needs: python3-jieba, rime-essay, unicode-data, hunspell-ko, libopencc (only for the hand list's Traditional forms).
"""
import bz2
import collections
import ctypes
import os
import sys
import unicodedata
SIMPLIFIED = (
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里用道行所然"
    "家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心她本前开但因只从想实日军者意无力它与长把"
    "机十民第公此已工使情明性知全三又关点正业外将两高间由问很最重并物手应战向头文体政美相见被利什二等产或新己制身果"
    "加西斯月话合回特代内信表化老给世位次度门任常先海通教儿原东声提立及比员解水名真论处走义各入几口认条平系气题活"
    "尔更别打女变四神总何电数安少报才结反受目太量再感建务做接必场件计管期市直德资命山金指克许统区保至队形社便空决"
    "治展马科司五基眼书非则听白却界达光放强即像难且权思王象完设式色路记南品住告类求据程北边死张该交规万取拉格望觉"
    "术领共确传师观清今切院让识候带导争运笑飞风步改收根干造言联持组每济车亲极林服快办议往元英士证近失转夫令准布始"
    "怎呢存未远叫台单影具罗字爱击流备兵连调深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线似官火断精"
    "满支视消越器容照须九增研写称企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六引历首医局突专费号尽另"
    "周较注语仅考落青随选列武红响虽推势参希古众构房半节土投某案黑维革划敌致陈律足态护七兴派孩验责营星够章音跟志底"
    "站严巴例防族供效续施留讲型料终答紧黄绝奇察母京段依批群项故按河米围江织害斗双境客纪采举杀攻父苏密低朝友诉止细"
    "愿千值仍男钱破网热助倒育属坐帝限船脸职速刻乐否刚威毛状率甚独球般普怕弹校苦创假久错承印晚兰试股拿脑预谁益阳若"
    "哪微尼继送急血惊伤素药适波夜省初喜卫源食险待述陆习置居劳财环排福纳欢雷警获模充负云停木游龙树疑层冷洲冲射略范"
    "竟句室异激汉村哈策演简卡罪判担州静退既衣您宗积余痛检差富灵协角占配征修皮挥胜降阶审沉坚善妈刘读啊超免压银买皇"
    "养伊怀执副乱抗犯追帮宣佛岁航优怪香著田铁控税左右份穿艺背阵草脚概恶块顿敢守酒岛托央户烈洋哥索胡款靠评版宝座释"
    "景顾弟登货互付伯慢欧换闻危忙核暗姐介坏讨丽良序升监临亮露永呼味野架域沙掉括舰鱼杂误湾吉减编楚肯测败屋跑梦散温"
    "困剑渐封救贵枪缺楼县尚毫移娘朋画班智亦耳恩短掌恐遗固席松秘谢鲁遇康虑幸均销钟诗藏赶剧票损忽巨炮旧端探湖录叶春"
    "乡附吸予礼港雨呀板庭妇归睛饭额含顺输摇招婚脱补谓督毒油疗旅泽材灭逐莫笔亡鲜词圣择寻厂睡博勒烟授诺伦岸奥唐卖俄"
    "炸载洛健堂旁宫喝借君禁阴园谋宋避抓荣姑孙逃牙束跳顶玉镇雪午练迫爷篇肉嘴馆遍凡础洞卷坦牛宁纸诸训私庄祖丝翻暴森"
    "塔默握戏隐熟骨访弱蒙歌店鬼软典欲萨伙遭盘爸扩盖弄雄稳忘亿刺拥徒姆杨齐赛趣曲刀床迎冰虚玩析窗醒妻透购替塞努休虎"
    "扬途侵刑绿兄迅套贸毕唯谷轮库迹尤竞街促延震弃甲伟麻川申缓潜闪售灯针哲络抵朱埃抱鼓植纯夏忍页杰筑折郑贝尊吴秀混"
    "臣雅振染盛怒舞圆搞狂措姓残秋培迷诚宽宇猛摆梅毁伸摩盟末乃悲拍丁赵桥奔翼欣嘛朗纷仙忆尘浪锁冠映碰亲吹傻泪吻暖寂"
    "寞孤单忧伤痴醉恋永远思念温柔眸唇肩拥抱甜蜜滴淡泣哭哀愁怨惜珍珠幻影漫飘荡岁月轻轻悄悄默默静静慢慢深深遥望"
    "星辰晨曦黄昏夕阳彩虹霞云朵蝴蝶蓝紫粉翅膀羽毛梨桃柳杏荷莲菊兰竹樱枫叶落雾霜露滴溪泉河湖浪潮岸港帆舟桥堤灯烛"
    "窗帘镜梳妆衫裙袖鞋帽伞钥匙杯碗筷茶糖咖啡奶酸辣苦咸饿渴饱困倦懒醒眠梦幻影踪迹痕印记忆往昔曾经未来明天昨今"
    "哦呵嗯喔哎哟啦呗嘿唉呜哇嘻吧咱俺您它祢祂妳"
    "宝贝亲爱傻瓜笨蛋乖娃姑婆爹娘叔舅姨伯哥姐弟妹孩童宝儿郎君妾卿侬"
    "唱歌曲调词谱琴弦鼓笛吉他钢舞蹈旋律节奏音符麦克风"
    "冬季节假期周末早晚午夜晨昏刹那瞬间永恒世纪千万亿零"
    "痛苦快乐幸福悲伤寂寞孤独思念想念怀念留恋眷恋依恋迷恋爱恋爱情恋人情人伴侣朋友知己"
    "请谢谢对不起没关系再见你好早安晚安欢迎"
    "跑走停站坐躺睡醒哭笑唱跳飞游追逃躲藏等待守候寻找遇见离开告别分手相遇相爱相守"
    "肚腰腿臂指掌胸背颈眉睫鼻舌牙齿耳朵脸颊发辫泡沫汗滑滚逛拖拽扔捡抛挂贴撕剪缝绣织编绕缠绑"
)

HANGUL = (
    "이다는의에가하고을를지서기사도로자리대게나어한수들그아니시있요보내우만정주것해인제일상전부장"
    "오면라소무없까지마터람세신생중화성원연공동말여모유문실계미경관선거안위회저러운적구국결방감"
    "비간데때개예데도록같았었겠네죠습니다합니까해요랑께서부터야너나우리당신사랑눈물마음하늘바람"
    "꽃별밤날빛노래손길꿈속처음끝영원기억잊지말아줘돼봐와가자네요지만으면서는데도까지"
    "울웃가슴안녕보고싶어알모르더할된될줄건거뭐왜어디누구언제그래서그런이런저런같이함께혼자"
)


def opencc(config):
    lib = ctypes.CDLL("libopencc.so")
    lib.opencc_open.restype = ctypes.c_void_p
    lib.opencc_open.argtypes = [ctypes.c_char_p]
    lib.opencc_convert_utf8.restype = ctypes.c_void_p
    lib.opencc_convert_utf8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.opencc_convert_utf8_free.argtypes = [ctypes.c_void_p]
    handle = lib.opencc_open(config.encode())
    if handle in (None, ctypes.c_void_p(-1).value):
        sys.exit(f"cannot open OpenCC profile {config}")

    def convert(text):
        data = text.encode()
        out = lib.opencc_convert_utf8(handle, data, len(data))
        result = ctypes.string_at(out).decode()
        lib.opencc_convert_utf8_free(out)
        return result

    return convert


def ranked(chars):
    seen = {}
    for c in chars:
        if c not in seen:
            seen[c] = len(seen)
    return seen


def is_han(c):
    return 0x3400 <= ord(c) <= 0x9FFF or 0xF900 <= ord(c) <= 0xFAFF


def counted(path, separator=None):
    """Character counts from a list of words with their counts, one word a line."""
    counts = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split(separator)
            if len(parts) < 2 or not parts[1].strip().isdigit():
                continue
            n = int(parts[1])
            for c in parts[0]:
                if is_han(c):
                    counts[c] += n
    return counts


def first_level():
    """The 3,500 characters of the Tongyong Guifan Hanzi Biao's first level, in its order."""
    level = {}
    with bz2.open("/usr/share/unicode/Unihan_OtherMappings.txt.bz2", "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == "kTGH":
                position = int(parts[2].split(":")[1])
                if position <= 3500:
                    level[chr(int(parts[0][2:], 16))] = position
    return sorted(level, key=level.get)


SIMPLIFIED_LISTED = 5000
# How many of the dictionary's syllables are listed.
HANGUL_LISTED = 1000
# Ranks below this are the common characters (EncodingFit::kCommonRank).
COMMON = 3500
TRADITIONAL_LISTED = 5000
# How many of the commonest Traditional characters (all of them in Big5) the tests use.
TRADITIONAL_TESTED = 3500


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    jieba = counted("/usr/lib/python3/dist-packages/jieba/dict.txt")
    essay = counted("/usr/share/rime-data/essay.txt", "\t")
    level = first_level()

    simplified = ranked(c for c, _ in jieba.most_common())
    simplified = {c: r for c, r in simplified.items() if r < SIMPLIFIED_LISTED or c in level}
    # The first level is the national list of common characters: each of them ranks among the
    # common ones (below COMMON) whatever the counts of one dictionary say.
    for c in level:
        simplified[c] = min(simplified[c], COMMON - 1)
    traditional = ranked(c for c, _ in essay.most_common())
    traditional = {c: r for c, r in traditional.items() if r < TRADITIONAL_LISTED}
    # The hand list: words of songs that news-heavy counts rank too low.
    hand = ranked(SIMPLIFIED)
    for c, rank in hand.items():
        simplified[c] = min(simplified.get(c, rank), rank)
    for profile in ("s2t.json", "s2tw.json", "s2hk.json"):
        convert = opencc(profile)
        for c, rank in hand.items():
            for t in convert(c):
                traditional[t] = min(traditional.get(t, rank), rank)
    # Hangul: the hand list first, then the syllables by how many words of the Korean hunspell
    # dictionary (Debian hunspell-ko, its words decomposed into jamo) hold them.
    syllables = collections.Counter()
    with open("/usr/share/hunspell/ko.dic", encoding="utf-8") as f:
        for line in f:
            for c in unicodedata.normalize("NFC", line.split("/")[0]):
                if 0xAC00 <= ord(c) <= 0xD7A3:
                    syllables[c] += 1
    hangul = ranked(HANGUL)
    for c, rank in ranked(c for c, _ in syllables.most_common(HANGUL_LISTED)).items():
        hangul[c] = min(hangul.get(c, rank), rank)

    def big5(c):
        try:
            return len(c.encode("big5")) == 2
        except UnicodeEncodeError:
            return False

    tested = [c for c, _ in essay.most_common() if big5(c)][:TRADITIONAL_TESTED]
    # The common characters are exactly the two lists: the first level for Simplified, the
    # commonest of Big5 for Traditional; every other character ranks below them.
    for ranks, common in ((simplified, set(level)), (traditional, set(tested))):
        for c in ranks:
            ranks[c] = min(ranks[c], COMMON - 1) if c in common else max(ranks[c], COMMON)
    data = os.path.join(root, "tests/data/encodings")
    for name, chars in (("common-simplified.txt", level), ("common-traditional.txt", tested)):
        with open(os.path.join(data, name), "w", encoding="utf-8") as f:
            for i in range(0, len(chars), 50):
                f.write("".join(chars[i:i + 50]) + "\n")

    def table(name, ranks):
        rows = sorted(ranks.items(), key=lambda item: ord(item[0]))
        lines = [f"inline constexpr Entry {name}[] = {{"]
        for i in range(0, len(rows), 6):
            lines.append("    " + " ".join(f"{{0x{ord(c):04X}, {r}}}," for c, r in rows[i:i + 6]))
        lines.append("};")
        return "\n".join(lines)

    text = f"""// Generated by scripts/gen-charfrequency.py; edit the lists there, not this file.
// Included by charfrequency.cpp only.
#pragma once

namespace CharFrequency::Tables {{

struct Entry {{
    char16_t ch;
    unsigned short rank;
}};

// Characters of Simplified text by how often they occur in it: {len(simplified)} entries.
{table("kSimplified", simplified)}

// Characters of Traditional text by how often they occur in it: {len(traditional)} entries.
{table("kTraditional", traditional)}

{table("kHangul", hangul)}

}}  // namespace CharFrequency::Tables
"""
    with open(os.path.join(root, "src/common/charfrequencytables.h"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
