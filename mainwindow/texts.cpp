/*
 * Keeps the Chinese texts as UTF-8 literals and converts them to code page 936: a fixed text once,
 * at its first call, into a static string whose reference stays good until the program ends, a
 * numbered one afresh on each call.
 */
#include "texts.h"

#include "codepage/cp936.h"

namespace vantorel::texts {

const std::string& windowCaption() {
    static const std::string text = cp936::fromUtf8("Vantorel2013预览版");
    return text;
}

const std::string& edit1AccessibleName() {
    static const std::string text = cp936::fromUtf8("搜索关键词");
    return text;
}

const std::string& edit2AccessibleName() {
    static const std::string text = cp936::fromUtf8("第二个搜索关键词");
    return text;
}

// Record 3 of 12 reads "第 3 条，共 12 条".
std::string rowPlace(int record, int total) {
    return cp936::fromUtf8("第 " + std::to_string(record) + " 条，共 " + std::to_string(total) +
                           " 条");
}

std::string listLength(int total) {
    return cp936::fromUtf8("共 " + std::to_string(total) + " 条");
}

const std::string& placeholder() {
    static const std::string text = cp936::fromUtf8("搜索，从身边开始");
    return text;
}

const std::string& aboutTitle() {
    static const std::string text = cp936::fromUtf8("Vantorel 2013预览版 OB 2012.12.24");
    return text;
}

const std::string& songFace() {
    static const std::string text = cp936::fromUtf8("宋体");
    return text;
}

} // namespace vantorel::texts
