#pragma once

#include <QString>
#include <string>

namespace vantorel::texts {

// The program's own texts. Those that go into the link tables or the input
// boxes are code page 936 bytes; window captions are Qt strings.

/// Caption of the main window.
inline const QString kWindowCaption = QStringLiteral("Vantorel2013预览版");
/// The title over the input box.
inline constexpr char kTitleCaption[] = "V  a  n  t  o  r  e  l";
/// What assistive technologies call the boxes: "search keyword" and
/// "second search keyword". Not shown on the screen.
inline const QString kEdit1AccessibleName = QStringLiteral("搜索关键词");
inline const QString kEdit2AccessibleName = QStringLiteral("第二个搜索关键词");
/// What assistive technologies add to a link row: its place and the list's
/// length, "第 N 条，共 M 条" (record N of M). Not shown on the screen.
QString rowPlace(int record, int total);
/// What they hear once when a list is shown: its length, "共 M 条".
QString listLength(int total);
/// The tray icon's tip.
inline constexpr char kTrayTip[] = "Vantorel";

/// The first input box's start text, in code page 936.
const std::string& placeholder();
/// Title of the about entry, in code page 936.
const std::string& aboutTitle();

/// Address of the about entry: the product's home page.
inline constexpr char kHomePageAddress[] = "http://vantorel.org/";
/// The web search page that the "b" command opens.
inline constexpr char kSearchPageAddress[] = "http://www.baidu.com/";

} // namespace vantorel::texts
