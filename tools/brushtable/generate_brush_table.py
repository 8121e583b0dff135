#!/usr/bin/env python3
"""Writes veskpaint/brush/DefaultBrushData.cpp, the built-in brush table and the built-in
pattern tables, from tools/brushtable/default_brushes.tsv (one row per built-in brush, one
column per member, kind columns separated by spaces) and tools/brushtextures/manifest.tsv
(the pictures the texture generator wrote).

    python3 tools/brushtable/generate_brush_table.py <source folder>
"""
import csv
import os
import sys

# Keys under which other data and the service already know some pictures; they are kept
# whatever bytes the pictures here have.
ONE_DOT = "a54f0041a9e15b050f25c463f1db7449"
KNOWN_BRUSH_MD5 = {
    0: "b0e8393669c5dbd484f4544091f27a46", 1: "cd6a30b4772bb79465f02641ee317ec4",
    2: "4fc3d62733be6456de273b517886c71e", 3: "f03df40d99184157111d9ed6b770f9a1",
    6: "c5051292a3f526a7a85b07c7aaf70eb3", 8: "831ecc6eff96f142ed029ca6864dc562",
    13: "af8002ecf4fbd8e61013415f2b2830e4", 22: "cf6f7cf6463970121446f8e46352aa7c",
    32: "9135e8991d29f7e5b69dfc0c56aa2dca", 49: "6baa28d8b66f19d2f8b6b63fecd7eeed",
    52: "a68ce1f28a79454b52d0bb8aa0f99d87", 162: ONE_DOT, 220: "3e1ee44444c4ad27f07f7340c17ebaef",
}
KNOWN_BLURRING_MD5 = {0: ONE_DOT, 12: "f59b19418e0dfc4902a51a8f8b251030", 13: "da56554a0d82b407cc8e1353b9c44673"}
KNOWN_PAPER_MD5 = {0: ONE_DOT, 1: "a5377aec73132113781652878d440abb", 83: "5bf426cd8f17d8c0257dc08e094088ab"}
# Online patterns of the default brushes: number, key and, for brush patterns, mean alpha.
ONLINE_BRUSH = [(3416171, "ae18b70de01611c366ee41a3c910e980", 0.348), (3416182, "eb03ed4638e2fdb9f57cc1434b43c380", 0.333),
                (4317053, "8347650697e980ca9d185743d9065c8b", 0.313), (4317055, "9ccccf01a0b901586a7fe806d6155251", 0.205),
                (4317065, "b0aab81c15347b1cdbe000d445b5cd1c", 0.318)]
ONLINE_PAPER = [(3416194, "21bb63c175c930815d3a29573162b39a"), (4317066, "e1cf4844daa70a724910876cb7952a51"),
                (4317070, "9e686d3a16fc256d104905887c5ec36d")]
RETIRED_BRUSH_INDEX = 50
BRUSH_ORDER = [int(x) for x in "0 1 18 98 2 3 4 5 6 7 19 30 187 188 163 164 165 162 49 51 20 21 22 52 178 179 180 181 53 189 190 54 8 9 10 11 12 24 25 23 13 14 15 16 17 27 26 31 119 56 57 58 59 60 176 177 172 173 174 175 184 185 197 198 199 28 29 61 62 186 182 192 193 194 195 196 63 159 160 55 161 64 65 66 67 99 220 221 222 223 224 225 226 227 228 229 230 231 232 233 100 140 145 146 147 148 201 150 151 202 158 203 204 205 206 35 36 37 152 153 154 155 156 157 38 183 41 42 112 120 121 43 47 48 39 40 113 114 115 44 116 117 118 33 34 45 46 166 167 168 169 170 149 200 129 130 32 191 171 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 216 214 215 90 91 92 93 94 95 96 97 101 102 103 104 105 106 107 108 109 110 111 122 123 124 125 126 127 128 131 132 133 207 134 208 135 209 136 210 137 211 138 212 139 213 217 218 219 141 142 143 144".split()]
PAPER_ORDER = [0, 4, 83, 5, 81, 6, 82, 7, 84, 9, 12, 17, 19, 1, 11, 13, 2, 8, 15, 18, 3, 20, 10, 16, 14, 21] + list(range(22, 81))
CURVES = {
    "default": [(0, 1), (1, 0)],
    "A": [(0, 1), (0.129, 0.8687), (0.2632, 0.5236), (1, 0)],
    "B": [(0, 1), (0.1389, 0.8626), (0.485, 0.288), (1, 0)],
    "C": [(0, 1), (0.2093, 0.8906), (0.551, 0.3714), (1, 0)],
    "D": [(0, 1), (0.1754, 0.916), (0.457, 0.4549), (1, 0)],
    "E": [(0, 1), (0.147, 0.906), (0.3223, 0.523), (1, 0)],
}
FLOAT_LISTS = {"thickness": 4, "spacing": 4, "patternOpacity": 4, "initialAngle": 2, "jitterAngle": 2, "maxThickness": 2}
BOOL_LISTS = {"rotation": 2}
FADES = {"thicknessFade": 2, "opacityFade": 4}
REFERENCES = {"blurringTexture": ("blurringTextureNumber", "blurringTextureMd5", "kBlurringTextureMd5"),
              "brushPattern": ("brushPatternNumber", "brushPatternMd5", "kBrushPatternMd5"),
              "texturePattern": ("texturePatternNumber", "texturePatternMd5", "kTexturePatternMd5")}
INTS = {"brushId", "brushType", "jitterColor", "brushAlgorithm", "blendingMode"}
BOOLS = {"newShapeFadeEnd", "opacitySaturation", "decreaseOpacity", "antiAliasing", "addOpacity", "constantOpacity",
         "thinSpacing", "useAspect", "centralBound", "billboard", "billboardThickness", "billboardPerspective",
         "spacingUpperLimit", "jitterPositionRestrictedVertically", "perParticle", "scatter", "absoluteParticleSize",
         "angleBasedCenter", "thicknessPerParticle", "applyTextureFrameShadow", "composeAtTouchUp", "watercolorCorrect",
         "selectFrameShadowColor", "fillCurrentColor", "absoluteFrameSize", "absoluteTextureSize", "textureAntialiasing",
         "textureInvert", "thicknessCurveEnabled", "opacityCurveEnabled", "addVectorLayer"}


# The member initialisers of DefaultBrushEntry: a row names only the members that differ.
USUAL = {
    "brushType": "9", "thickness": "0.12 0.12 0.072 0.024", "opacity": "1", "thicknessFade": "1 1 1 1",
    "opacityFade": "1 1 1 1 1 1 1 1", "spacing": "1.2 1.2 1.2 1.2", "patternOpacity": "1 1 1 1", "initialAngle": "0 0",
    "rotation": "0 0", "jitterAngle": "0 0", "maxThickness": "1 1", "bodyColor": "255 255 255 255",
    "opacitySaturation": "1", "antiAliasing": "1", "constantOpacity": "1", "useAspect": "1", "particleSize": "0.05",
    "particleDensity": "5", "applyTextureFrameShadow": "1", "composeAtTouchUp": "1", "frameShadowSize": "0.5",
    "textureScale": "1", "textureAntialiasing": "1", "minThickness": "1",
}


def is_usual(column, value):
    if column in USUAL:
        return [float(v) for v in value.split()] == [float(v) for v in USUAL[column].split()]
    if column in BOOLS or column in INTS:
        return value == "0"
    try:
        return float(value) == 0.0
    except ValueError:
        return False


def md5_bytes(hex_text):
    return "{" + ", ".join("0x" + hex_text[i:i + 2] for i in range(0, 32, 2)) + "}"


def flt(text):
    value = float(text)
    out = repr(value)
    if out.endswith(".0"):
        out = out[:-2] + ".0"
    return out + "f"


def read_manifest(source):
    manifest = {"brush": {}, "blurring": {}, "paper": {}}
    with open(os.path.join(source, "tools", "brushtextures", "manifest.tsv")) as f:
        for line in f:
            kind, index, name, md5, mean, size, colour = line.rstrip("\n").split("\t")
            manifest[kind][int(index)] = (name, md5, float(mean), int(size), colour == "1")
    return manifest


def md5_list(entries, known, count, retired=None):
    out = []
    for index in range(count):
        if index in known:
            out.append(known[index])
        elif index == retired:
            out.append(None)
        else:
            out.append(entries[index][1])
    if retired is not None:
        out[retired] = out[retired - 1]
    return out


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "."
    manifest = read_manifest(source)
    sys.path.insert(0, os.path.join(source, "tools", "brushtextures"))
    from pattern_names import BLURRING_TEXTURES, BRUSH_PATTERNS, PAPER_TEXTURES
    brush_names = dict(BRUSH_PATTERNS)
    brush_md5 = md5_list(manifest["brush"], KNOWN_BRUSH_MD5, 234, RETIRED_BRUSH_INDEX)
    blurring_md5 = md5_list(manifest["blurring"], KNOWN_BLURRING_MD5, 32)
    paper_md5 = md5_list(manifest["paper"], KNOWN_PAPER_MD5, 85)
    for keys in (brush_md5[:RETIRED_BRUSH_INDEX] + brush_md5[RETIRED_BRUSH_INDEX + 1:] + [m for _, m, _ in ONLINE_BRUSH],
                 blurring_md5, paper_md5 + [m for _, m in ONLINE_PAPER]):
        assert len(set(keys)) == len(keys), "two pictures of one kind share a key"
    online_brush_index = {number: i for i, (number, _, _) in enumerate(ONLINE_BRUSH)}
    online_paper_index = {number: i for i, (number, _) in enumerate(ONLINE_PAPER)}

    out = []
    w = out.append
    w("// Generated by tools/brushtable/generate_brush_table.py from tools/brushtable/default_brushes.tsv and")
    w("// tools/brushtextures/manifest.tsv; change those and run the generator instead of editing this file.")
    w("// clang-format off")
    w('#include "veskpaint/brush/BrushTextureTables.h"')
    w('#include "veskpaint/brush/DefaultBrushRows.h"')
    w("")
    w("namespace veskpaint {")
    w("")
    w("namespace {")
    w("")
    for name, values in (("kBrushPatternMd5", brush_md5), ("kBlurringTextureMd5", blurring_md5), ("kTexturePatternMd5", paper_md5)):
        w("constexpr PatternMd5 %s[%d] = {" % (name, len(values)))
        for value in values:
            w("    %s," % md5_bytes(value))
        w("};")
    w("constexpr PatternMd5 kOnlineBrushPatternMd5[%d] = {" % len(ONLINE_BRUSH))
    for _, md5, _ in ONLINE_BRUSH:
        w("    %s," % md5_bytes(md5))
    w("};")
    w("constexpr PatternMd5 kOnlineTexturePatternMd5[%d] = {" % len(ONLINE_PAPER))
    for _, md5 in ONLINE_PAPER:
        w("    %s," % md5_bytes(md5))
    w("};")
    w("")
    w("std::vector<PatternMd5> listOf(const PatternMd5* first, size_t count) { return {first, first + count}; }")
    w("")
    w("BrushPatternTable makeBrushPatternTable() {")
    w("    BrushPatternTable table(256);")
    for index in range(234):
        if index == RETIRED_BRUSH_INDEX:
            continue
        name, _, mean, size, colour = manifest["brush"][index]
        assert name == brush_names[index]
        w('    table.emplace(kBrushPatternMd5[%d], BrushPatternTableEntry{U"%s", makeBuiltInPatternNumber(%d), %sf, %s, %d});'
          % (index, name, index, "%.3f" % mean, "true" if colour else "false", size))
    for i, (number, _, mean) in enumerate(ONLINE_BRUSH):
        w("    table.emplace(kOnlineBrushPatternMd5[%d], BrushPatternTableEntry{brelo::String(), makeCustomPatternNumber(%d), %.3ff, false, 256});"
          % (i, number, mean))
    w("    return table;")
    w("}")
    w("")
    w("TextureTable makeBlurringTextureTable() {")
    w("    TextureTable table(64);")
    for index, name in BLURRING_TEXTURES:
        w('    table.emplace(kBlurringTextureMd5[%d], TextureTableEntry{U"%s", makeBuiltInPatternNumber(%d)});' % (index, name, index))
    w("    return table;")
    w("}")
    w("")
    w("TextureTable makeTexturePatternTable() {")
    w("    TextureTable table(128);")
    for index, name in PAPER_TEXTURES:
        w('    table.emplace(kTexturePatternMd5[%d], TextureTableEntry{U"%s", makeBuiltInPatternNumber(%d)});' % (index, name, index))
    for i, (number, _) in enumerate(ONLINE_PAPER):
        w("    table.emplace(kOnlineTexturePatternMd5[%d], TextureTableEntry{brelo::String(), makeCustomPatternNumber(%d)});" % (i, number))
    w("    return table;")
    w("}")
    w("")
    w("std::vector<int32_t> identityOrder(int32_t count) {")
    w("    std::vector<int32_t> order(static_cast<size_t>(count));")
    w("    for (int32_t i = 0; i < count; ++i) {")
    w("        order[static_cast<size_t>(i)] = i;")
    w("    }")
    w("    return order;")
    w("}")
    w("")
    for name, points in CURVES.items():
        w("const std::vector<brelo::Vector> kCurve%s = {%s};" % (
            name.capitalize() if name == "default" else name,
            ", ".join("brelo::Vector(%sf, %sf)" % (repr(float(x)), repr(float(y))) for x, y in points)))
    w("")
    w("}  // namespace")
    w("")
    w("const PatternMd5 oneDotPatternMd5 = %s;" % md5_bytes(ONE_DOT))
    w("const std::vector<PatternMd5> brushPatternMd5List = listOf(kBrushPatternMd5, %d);" % len(brush_md5))
    w("const std::vector<int32_t> brushPatternOrder = {%s};" % ", ".join(map(str, BRUSH_ORDER)))
    w("const BrushPatternTable brushPatternTable = makeBrushPatternTable();")
    w("const std::vector<PatternMd5> blurringTextureMd5List = listOf(kBlurringTextureMd5, %d);" % len(blurring_md5))
    w("const std::vector<int32_t> blurringTextureOrder = identityOrder(%d);" % len(blurring_md5))
    w("const TextureTable blurringTextureTable = makeBlurringTextureTable();")
    w("const std::vector<PatternMd5> texturePatternMd5List = listOf(kTexturePatternMd5, %d);" % len(paper_md5))
    w("const std::vector<int32_t> texturePatternOrder = {%s};" % ", ".join(map(str, PAPER_ORDER)))
    w("const TextureTable texturePatternTable = makeTexturePatternTable();")
    w("")
    w("std::vector<DefaultBrushEntry> buildDefaultBrushTable() {")
    w("    std::vector<DefaultBrushEntry> rows;")
    w("    rows.reserve(%d);" % 397)
    with open(os.path.join(source, "tools", "brushtable", "default_brushes.tsv")) as f:
        reader = csv.DictReader(f, delimiter="\t")
        # Designated initialisers follow the declaration order, where the name key comes last but two.
        columns = [c for c in reader.fieldnames if c != "nameKey"]
        columns.insert(columns.index("blendingMode"), "nameKey")
        for expected_id, row in enumerate(reader):
            assert int(row["brushId"]) == expected_id
            parts = []
            for column in columns:
                value = row[column]
                if column.endswith("Md5"):
                    continue
                # g++ asks for the arrays of fade pairs to be named even where they hold their usual values.
                if column not in REFERENCES and column not in ("brushId", "nameKey", "thicknessCurve", "opacityCurve") \
                        and column not in FADES \
                        and is_usual(column, value):
                    continue
                if column in REFERENCES:
                    number_field, md5_field, table = REFERENCES[column]
                    online = value.startswith("online:")
                    number = int(value.split(":")[1]) if online else int(value)
                    if online:
                        given = row[md5_field]
                        if column == "brushPattern":
                            i = online_brush_index[number]
                            assert ONLINE_BRUSH[i][1] == given
                            pointer = "kOnlineBrushPatternMd5[%d].data()" % i
                        else:
                            i = online_paper_index[number]
                            assert ONLINE_PAPER[i][1] == given
                            pointer = "kOnlineTexturePatternMd5[%d].data()" % i
                        parts.append(".%s = makeCustomPatternNumber(%d)" % (number_field, number))
                    else:
                        pointer = "%s[%d].data()" % (table, number)
                        parts.append(".%s = makeBuiltInPatternNumber(%d)" % (number_field, number))
                    parts.append(".%s = %s" % (md5_field, pointer))
                elif column in FLOAT_LISTS:
                    values = value.split()
                    assert len(values) == FLOAT_LISTS[column], column
                    parts.append(".%s = {%s}" % (column, ", ".join(flt(v) for v in values)))
                elif column in BOOL_LISTS:
                    parts.append(".%s = {%s}" % (column, ", ".join("true" if v == "1" else "false" for v in value.split())))
                elif column in FADES:
                    values = value.split()
                    assert len(values) == 2 * FADES[column], column
                    parts.append(".%s = {%s}" % (column, ", ".join(
                        "FadePair{%s, %s}" % (flt(values[i]), flt(values[i + 1])) for i in range(0, len(values), 2))))
                elif column in ("thicknessCurve", "opacityCurve"):
                    parts.append(".%s = kCurve%s" % (column, "Default" if value == "default" else value))
                elif column == "bodyColor":
                    parts.append(".bodyColor = brelo::Color(%s)" % ", ".join(value.split()))
                elif column == "nameKey":
                    parts.append('.nameKey = U"%s"' % value)
                elif column in INTS:
                    parts.append(".%s = %d" % (column, int(value)))
                elif column in BOOLS:
                    parts.append(".%s = %s" % (column, "true" if value == "1" else "false"))
                else:
                    parts.append(".%s = %s" % (column, flt(value)))
            w("    rows.push_back(DefaultBrushEntry{%s});" % ", ".join(parts))
    w("    return rows;")
    w("}")
    w("")
    w("const std::vector<DefaultBrushEntry> defaultBrushTable = buildDefaultBrushTable();")
    w("")
    w("}  // namespace veskpaint")
    with open(os.path.join(source, "veskpaint", "brush", "DefaultBrushData.cpp"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
