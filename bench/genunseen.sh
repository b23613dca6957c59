#!/usr/bin/env bash
# A library unlike bench/genlibrary.cpp's, for checking figures on data the
# search was not tuned on:
#
#   bench/genunseen.sh DIR [SEED]
#
# writes DIR/vtwzk.txt, DIR/vtml.txt and 24 member files, 90000 records in
# all. Titles run from one word to about 300 bytes: English words, code page
# 936 words (made with iconv), numbered series that share a prefix
# ("music1" ... "music999", "track01" ...), now and then "video", "VIDEO",
# "Quokka" or "新闻". Addresses are https with long query strings and hold
# none of those keywords. Half the files end lines with CR LF; skip lines
# ("-" and a note) stand between some records. Prints "records N".
# `LIBRARY=DIR bench/run.sh search` then times a search over it against grep.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# -ge 1 ]] || { bench_help >&2 && exit 2; }

dir=$1
seed=${2:-5}
mkdir -p "$dir"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
chinese=$(for w in 中国 音乐 电影 下载 教程 学习 软件 游戏 体育 天气 地图 购物 旅游 美食 健康 汽车 手机 小说; do gbk "$w"; printf ' '; done)
news=$(gbk 新闻)

LC_ALL=C awk -v seed="$seed" -v dir="$dir" -v chinese="$chinese" -v news="$news" '
BEGIN {
    srand(seed)
    nw = split("the of and a to in is you that it he was for on are as with his they at be this have from or one had by word but not what all were we when your can said there use an each which she do how their if will up other about out many then them these so some her would make like him into time has look two more write go see number no way could people my than first water been call who oil its now find long down day did get come made may part open free best new top guide home page online archive forum news photo radio blog shop world daily", words, " ")
    nc = split(chinese, cwords, " ")
    files = 25; per = 3600; total = 0
    for (f = 0; f < files; ++f) {
        name = f == 0 ? dir "/vtwzk.txt" : dir "/u" f ".txt"
        if (f > 0) print "u" f > (dir "/vtml.txt")
        eol = f % 2 ? "\r\n" : "\n"
        for (r = 0; r < per; ++r) {
            if (rand() < 0.05) printf "-%s %d%s", words[int(rand() * nw) + 1], r, eol > name
            printf "%s%s%s%s", title(), eol, address(), eol > name
            ++total
        }
        close(name)
    }
    close(dir "/vtml.txt")
    print "records " total
}
function title(   kind, t, n, i) {
    kind = rand()
    if (kind < 0.12) return "music" (int(rand() * 999) + 1) (rand() < 0.5 ? "" : " " words[int(rand() * nw) + 1])
    if (kind < 0.18) return sprintf("track%02d %s", int(rand() * 99) + 1, words[int(rand() * nw) + 1])
    if (kind < 0.45) {
        n = int(rand() * 6) + 1; t = ""
        for (i = 0; i < n; ++i) t = t cwords[int(rand() * nc) + 1]
        if (rand() < 0.03) t = t news
        if (rand() < 0.2) t = t " " words[int(rand() * nw) + 1]
        return t
    }
    n = int(rand() * rand() * 40) + 1; t = ""
    for (i = 0; i < n; ++i) t = t (i ? " " : "") words[int(rand() * nw) + 1]
    if (rand() < 0.04) t = t (rand() < 0.5 ? " video" : " VIDEO")
    if (rand() < 0.002) t = "Quokka " t
    if (rand() < 0.3) t = toupper(substr(t, 1, 1)) substr(t, 2)
    return t
}
function address(   n, a, i) {
    a = "https://www.site" int(rand() * 500) ".example/" words[int(rand() * nw) + 1]
    n = int(rand() * 5)
    for (i = 0; i < n; ++i) a = a "/" words[int(rand() * nw) + 1] int(rand() * 10000)
    if (rand() < 0.4) a = a "?id=" int(rand() * 1000000) "&ref=" words[int(rand() * nw) + 1]
    return a
}'
