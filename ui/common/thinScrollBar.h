#pragma once
// The thin vertical scroll bar that the scroll areas of the home page and of
// the firmware dialog share.

#include <QString>

inline QString thinScrollBarStyle()
{
    return QStringLiteral(
        "QScrollBar:vertical{width:4px;background:transparent;margin:3px 0px 3px 0px;}\n"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,20%);min-height:20px;border-radius:1px;}\n"
        "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,30%);}\n"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}\n"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgb(35,35,35);border-radius:4px;}");
}
