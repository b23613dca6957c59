#include "texts.h"

#include "codepage/cp936.h"

namespace vantorel::texts {

const std::string& placeholder() {
    static const std::string text = cp936::fromUtf8("搜索，从身边开始");
    return text;
}

const std::string& aboutTitle() {
    static const std::string text = cp936::fromUtf8("Vantorel 2013预览版 OB 2012.12.24");
    return text;
}

QString rowPlace(int record, int total) {
    return QStringLiteral("第 %1 条，共 %2 条").arg(record).arg(total);
}

QString listLength(int total) {
    return QStringLiteral("共 %1 条").arg(total);
}

} // namespace vantorel::texts
