#pragma once

#include <string>

namespace vantorel::texts {

// The program's own texts, in code page 936 like every text the window
// code hands to the window system.

/// Caption of the main window.
const std::string& windowCaption();
/// The title over the input box.
inline constexpr char kTitleCaption[] = "V  a  n  t  o  r  e  l";
/// What assistive technologies call the boxes: "search keyword" and
/// "second search keyword". Not shown on the screen.
const std::string& edit1AccessibleName();
const std::string& edit2AccessibleName();
/// What assistive technologies add to a link row: its position and the list's
/// length, "第 N 条，共 M 条" (record N of M). Not shown on the screen.
std::string rowPlace(int record, int total);
/// What they hear once when a list is shown: its length, "共 M 条".
std::string listLength(int total);
/// The tray icon's tip.
inline constexpr char kTrayTip[] = "Vantorel";

/// The first input box's start text.
const std::string& placeholder();
/// Title of the about entry.
const std::string& aboutTitle();
/// The face of the window's Chinese texts, "宋体".
const std::string& songFace();

/// Address of the about entry: the product's home page.
inline constexpr char kHomePageAddress[] = "http://vantorel.org/";
/// The web search page that the "b" command opens.
inline constexpr char kSearchPageAddress[] = "http://www.baidu.com/";

} // namespace vantorel::texts
