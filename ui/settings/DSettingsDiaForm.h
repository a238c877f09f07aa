/*
 * Builds the settings dialog's widget tree: an outer bordered frame holding a title bar and a
 * body, where a left column of two checkable page buttons sits beside a stacked widget with the
 * General page at index 0 and the About page at index 1. Each widget is kept in a public pointer
 * that the dialog uses directly, and each gets an object name, which the styles' # selectors and
 * connectSlotsByName both depend on. setupUi must run once before retranslateUi, because
 * retranslateUi only sets texts on the widgets setupUi created. A style set on a frame cascades to
 * the widgets inside it, so most looks are set once per group.
 */
#pragma once
// The settings dialog's form: its widget tree, object names, styles and
// texts. Written by hand in the shape of a Designer form so the dialog reaches
// every widget by its object name, and so retranslateUi can put the texts
// back after a language change (context "DSettingsDia").

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "formBuild.h"
#include "titleBarStyle.h"

class Ui_DSettingsDia
{
    // These two forward to formBuild, so the body can call named and box unqualified, the same way
    // the dialog's own files do through using-declarations.
    template <typename W>
    static W* named(QWidget* p, const char* n) { return formBuild::named<W>(p, n); }
    template <typename L>
    static L* box(QWidget* p, const char* n, int s, std::initializer_list<int> m) { return formBuild::box<L>(p, n, s, m); }

public:
    QFrame* frame_16;
    QFrame* frame_Title;
    QFrame* frame_Logo;
    QLabel* label_Title;
    QPushButton* pushButton_Close;
    QFrame* frame_Bg;
    QFrame* frame_3;
    QFrame* frame_4;
    QPushButton* pushButton_General;
    QPushButton* pushButton_About;
    QStackedWidget* stackedWidget;
    QWidget* page_Settings;
    QFrame* frame_5;
    QLabel* label;
    QFrame* frame_2;
    QComboBox* comboBox_Language;
    QFrame* frame_6;
    QLabel* label_2;
    QFrame* frame_9;
    QComboBox* comboBox_Theme;
    QFrame* frame_7;
    QLabel* label_3;
    QFrame* frame_8;
    QCheckBox* checkBox_AutoStart;
    QCheckBox* checkBox_Minimize;
    QCheckBox* checkBox_Close;
    QWidget* page_TipInfo;
    QFrame* frame;
    QFrame* frame_10;
    QFrame* frame_CompanyLogo;
    QFrame* frame_13;
    QLabel* label_AppName;
    QLabel* label_APP;
    QFrame* frame_14;
    QLabel* label_Copyright;
    QFrame* frame_12;
    QLabel* label_AppVersion;
    QFrame* frame_15;
    QPushButton* pushButton_CheckUpdate;
    QFrame* frame_Link;
    QLabel* label_Link;

    void setupUi(QDialog* dia)
    {
        // A name the caller already set is kept. The dialog's own style below has no # selector,
        // so nothing in it depends on which name the dialog ends up with.
        if (dia->objectName().isEmpty())
            dia->setObjectName(QStringLiteral("DSettingsDia"));
        dia->resize(700, 450);
        // The frames only arrange; those that draw say so in their own style.
        dia->setStyleSheet(QStringLiteral("QFrame{border:none;}"));
        auto* verticalLayout_12 = box<QVBoxLayout>(dia, "verticalLayout_12", 0, {0, 0, 0, 0});

        // frame_16 carries the 1-pixel outer border. The zero margins of verticalLayout_12 put
        // that border on the dialog's edge, and all the content sits inside it.
        frame_16 = panel(dia, "frame_16", QStringLiteral("QFrame#frame_16{border:1px solid #141414;}"));
        verticalLayout_12->addWidget(frame_16);
        auto* verticalLayout_13 = box<QVBoxLayout>(frame_16, "verticalLayout_13", 0, {0, 0, 0, 0});

        // Title bar.
        frame_Title = panel(frame_16, "frame_Title",
                            QStringLiteral("QFrame#frame_Title{background-color:rgb(35,35,35);border:none;"
                                           "border-bottom:3px solid #1e1e1e;}\n"
                                           "QLabel#label_Title{color:rgb(255,49,53);font:75 13pt \"微软雅黑\";}"));
        frame_Title->setMinimumHeight(44);
        verticalLayout_13->addWidget(frame_Title);
        auto* horizontalLayout = box<QHBoxLayout>(frame_Title, "horizontalLayout", 6, {12, 6, 12, 6});
        // The dialog's constructor replaces this style with its own border-image on both logos.
        // The fixed 20x20 size scales whatever image is set. A left double click on this frame
        // opens the firmware list through the dialog's event filter.
        frame_Logo = panel(frame_Title, "frame_Logo", QStringLiteral("border-image: url(:/images/AboutLogo.png);"));
        frame_Logo->setFixedSize(20, 20);
        horizontalLayout->addWidget(frame_Logo);
        label_Title = named<QLabel>(frame_Title, "label_Title");
        horizontalLayout->addWidget(label_Title);
        // The expanding spacer takes all spare width, so the close button stays against the right
        // edge at any dialog width.
        horizontalLayout->addItem(new QSpacerItem(495, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pushButton_Close = named<QPushButton>(frame_Title, "pushButton_Close");
        pushButton_Close->setFixedSize(20, 20);
        pushButton_Close->setStyleSheet(titleBarStyle::closeButton());
        horizontalLayout->addWidget(pushButton_Close);

        // Body: page buttons on the left, pages on the right.
        frame_Bg = panel(frame_16, "frame_Bg", QStringLiteral("QFrame#frame_Bg{background-color:rgb(35,35,35);}"));
        verticalLayout_13->addWidget(frame_Bg);
        auto* horizontalLayout_3 = box<QHBoxLayout>(frame_Bg, "horizontalLayout_3", 0, {9, 0, -1, 0});

        frame_3 = panel(frame_Bg, "frame_3", QStringLiteral("QFrame#frame_3{border:none;border-right:3px solid #1e1e1e;}"));
        frame_3->setMinimumWidth(130);
        horizontalLayout_3->addWidget(frame_3);
        auto* verticalLayout_2 = box<QVBoxLayout>(frame_3, "verticalLayout_2", 6, {0, 0, 0, 0});
        // Both page buttons take their look from this one style: red text when checked or pressed,
        // grey otherwise. Making only one of them checked at a time is done by the dialog's
        // QButtonGroup, not here.
        frame_4 = panel(frame_3, "frame_4",
                        QStringLiteral("QPushButton{border-radius:0px;border:none;color:rgb(195,195,195);"
                                       "font:75 11pt \"微软雅黑\";}\n"
                                       "QPushButton:hover{background-color:rgb(36,36,36);}\n"
                                       "QPushButton:pressed{color:rgb(255,49,53);background-color:rgb(34,34,34);}\n"
                                       "QPushButton:checked{color:rgb(255,49,53);background-color:rgb(40,40,40);}\n"
                                       "QPushButton:!checked{color:rgb(195,195,195);}"));
        verticalLayout_2->addWidget(frame_4);
        auto* verticalLayout_3 = box<QVBoxLayout>(frame_4, "verticalLayout_3", 0, {0, 0, 0, 0});
        pushButton_General = named<QPushButton>(frame_4, "pushButton_General");
        pushButton_General->setMinimumHeight(30);
        pushButton_General->setCheckable(true);
        // General starts checked so that it matches the stacked widget's index 0, set at the end
        // of setupUi.
        pushButton_General->setChecked(true);
        verticalLayout_3->addWidget(pushButton_General);
        pushButton_About = named<QPushButton>(frame_4, "pushButton_About");
        pushButton_About->setMinimumHeight(30);
        pushButton_About->setCheckable(true);
        verticalLayout_3->addWidget(pushButton_About);
        // The spacer keeps the two page buttons at the top of the left column.
        verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        stackedWidget = named<QStackedWidget>(frame_Bg, "stackedWidget");
        // One style covers the labels and combo boxes of both pages. The labels on the About page
        // set their own styles below, and those override the font size set here.
        stackedWidget->setStyleSheet(QStringLiteral(
            "QLabel{color:rgb(255,49,53);font:75 10pt \"微软雅黑\";}\n"
            "QComboBox{background-color:rgb(35,35,35);padding-left:5px;padding-right:5px;border:1px solid rgb(209,209,209);"
            "font:75 10pt \"微软雅黑\";color:rgb(175,175,175);}\n"
            "QComboBox:hover{border:1px solid rgb(255,49,53);}\n"
            "QComboBox QAbstractItemView::item{height:40px;padding-left:10px;}\n"
            "QComboBox::down-arrow{width:14px;height:14px;image:url(:/images/publicIco/comboxDef.png);}\n"
            "QComboBox::down-arrow:on{image:url(:/images/publicIco/comboxSel.png);}\n"
            // The open list is drawn on the dialog's dark ground; left to the
            // platform it is light, and the list's grey text unreadable on it.
            "QComboBox QAbstractItemView{background-color:rgb(35,35,35);color:rgb(195,195,195);"
            "border:1px solid rgb(209,209,209);selection-background-color:rgb(255,35,76);"
            "selection-color:rgb(255,255,255);outline:0px;}\n"
            "QComboBox::drop-down{width:20px;padding-right:3px;background:transparent;}"));
        horizontalLayout_3->addWidget(stackedWidget);

        // General page.
        page_Settings = named<QWidget>(stackedWidget, "page_Settings");
        auto* verticalLayout_7 = box<QVBoxLayout>(page_Settings, "verticalLayout_7", 6, {-1, -1, -1, -1});
        frame_5 = panel(page_Settings, "frame_5");
        verticalLayout_7->addWidget(frame_5);
        auto* verticalLayout_4 = box<QVBoxLayout>(frame_5, "verticalLayout_4", 6, {-1, -1, -1, -1});
        label = named<QLabel>(frame_5, "label");
        verticalLayout_4->addWidget(label);
        frame_2 = panel(frame_5, "frame_2");
        verticalLayout_4->addWidget(frame_2);
        auto* verticalLayout_9 = box<QVBoxLayout>(frame_2, "verticalLayout_9", 6, {-1, 0, -1, 0});
        // The combo helper gives both combo boxes the same height and width limits.
        comboBox_Language = combo(frame_2, "comboBox_Language");
        verticalLayout_9->addWidget(comboBox_Language);

        // The theme group is built complete, but the dialog hides frame_6 in its constructor.
        frame_6 = panel(page_Settings, "frame_6");
        verticalLayout_7->addWidget(frame_6);
        auto* verticalLayout_5 = box<QVBoxLayout>(frame_6, "verticalLayout_5", 6, {-1, -1, -1, -1});
        label_2 = named<QLabel>(frame_6, "label_2");
        verticalLayout_5->addWidget(label_2);
        frame_9 = panel(frame_6, "frame_9");
        verticalLayout_5->addWidget(frame_9);
        auto* verticalLayout_10 = box<QVBoxLayout>(frame_9, "verticalLayout_10", 6, {-1, 0, -1, 0});
        comboBox_Theme = combo(frame_9, "comboBox_Theme");
        verticalLayout_10->addWidget(comboBox_Theme);

        // The check box style, with its indicator images, is set on frame_7 so it reaches all
        // three switches inside frame_8.
        frame_7 = panel(page_Settings, "frame_7",
                        QStringLiteral("QCheckBox{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}\n"
                                       "QCheckBox:checked{color:rgb(255,49,53);}\n"
                                       "QCheckBox::indicator{width:13px;height:13px;}\n"
                                       "QCheckBox::indicator:unchecked{image:url(:/images/publicIco/checkBoxDef.png);}\n"
                                       "QCheckBox::indicator:checked{image:url(:/images/publicIco/checkBoxSel.png);}"));
        verticalLayout_7->addWidget(frame_7);
        auto* verticalLayout_6 = box<QVBoxLayout>(frame_7, "verticalLayout_6", 6, {-1, -1, -1, -1});
        label_3 = named<QLabel>(frame_7, "label_3");
        verticalLayout_6->addWidget(label_3);
        frame_8 = panel(frame_7, "frame_8");
        verticalLayout_6->addWidget(frame_8);
        auto* verticalLayout_8 = box<QVBoxLayout>(frame_8, "verticalLayout_8", 3, {-1, 0, -1, 0});
        checkBox_AutoStart = named<QCheckBox>(frame_8, "checkBox_AutoStart");
        verticalLayout_8->addWidget(checkBox_AutoStart);
        // The dialog hides this box, but it is still built because the dialog reads it from the
        // file and writes it when clicked.
        checkBox_Minimize = named<QCheckBox>(frame_8, "checkBox_Minimize");
        verticalLayout_8->addWidget(checkBox_Minimize);
        checkBox_Close = named<QCheckBox>(frame_8, "checkBox_Close");
        verticalLayout_8->addWidget(checkBox_Close);
        // The spacer pushes the three groups to the top of the General page.
        verticalLayout_7->addItem(new QSpacerItem(20, 141, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // Pages get their stack indices in the order they are added: General 0, About 1. These
        // match the button group ids the dialog gives the page buttons.
        stackedWidget->addWidget(page_Settings);

        // About page.
        page_TipInfo = named<QWidget>(stackedWidget, "page_TipInfo");
        auto* horizontalLayout_2 = box<QHBoxLayout>(page_TipInfo, "horizontalLayout_2", 6, {-1, -1, -1, -1});
        frame = panel(page_TipInfo, "frame");
        horizontalLayout_2->addWidget(frame);
        auto* verticalLayout = box<QVBoxLayout>(frame, "verticalLayout", 6, {-1, -1, -1, -1});
        frame_10 = panel(frame, "frame_10");
        verticalLayout->addWidget(frame_10);
        auto* horizontalLayout_4 = box<QHBoxLayout>(frame_10, "horizontalLayout_4", 9, {-1, -1, -1, -1});
        // Expanding spacers on both sides of the logo and name block center the pair horizontally
        // in frame_10.
        horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        frame_CompanyLogo = panel(frame_10, "frame_CompanyLogo", QStringLiteral("border-image: url(:/images/AboutLogo.png);"));
        // The dialog's event filter swallows a left press on this 65x65 logo, so clicking it does
        // nothing.
        frame_CompanyLogo->setFixedSize(65, 65);
        horizontalLayout_4->addWidget(frame_CompanyLogo);
        frame_13 = panel(frame_10, "frame_13");
        horizontalLayout_4->addWidget(frame_13);
        auto* verticalLayout_11 = box<QVBoxLayout>(frame_13, "verticalLayout_11", 0, {-1, 0, -1, 0});
        label_AppName = named<QLabel>(frame_13, "label_AppName");
        label_AppName->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        label_AppName->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 16pt \"微软雅黑\";"));
        verticalLayout_11->addWidget(label_AppName);
        label_APP = named<QLabel>(frame_13, "label_APP");
        label_APP->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 12pt \"微软雅黑\";"));
        verticalLayout_11->addWidget(label_APP);
        horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        frame_14 = panel(frame, "frame_14");
        verticalLayout->addWidget(frame_14);
        auto* horizontalLayout_6 = box<QHBoxLayout>(frame_14, "horizontalLayout_6", 6, {0, -1, 0, -1});
        label_Copyright = named<QLabel>(frame_14, "label_Copyright");
        label_Copyright->setAlignment(Qt::AlignCenter);
        label_Copyright->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 10pt \"微软雅黑\";"));
        horizontalLayout_6->addWidget(label_Copyright);

        frame_12 = panel(frame, "frame_12");
        verticalLayout->addWidget(frame_12);
        auto* horizontalLayout_5 = box<QHBoxLayout>(frame_12, "horizontalLayout_5", 6, {-1, -1, -1, -1});
        label_AppVersion = named<QLabel>(frame_12, "label_AppVersion");
        label_AppVersion->setAlignment(Qt::AlignCenter);
        label_AppVersion->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 12pt \"微软雅黑\";"));
        horizontalLayout_5->addWidget(label_AppVersion);

        // The dialog hides frame_15, and with it the update button. Its clicked slot stays
        // connected through connectSlotsByName.
        frame_15 = panel(frame, "frame_15");
        verticalLayout->addWidget(frame_15);
        auto* horizontalLayout_7 = box<QHBoxLayout>(frame_15, "horizontalLayout_7", 6, {-1, -1, -1, -1});
        pushButton_CheckUpdate = named<QPushButton>(frame_15, "pushButton_CheckUpdate");
        pushButton_CheckUpdate->setMinimumHeight(30);
        pushButton_CheckUpdate->setMaximumWidth(220);
        pushButton_CheckUpdate->setStyleSheet(QStringLiteral(
            "QPushButton{border-radius:8px;border:1px solid rgb(55,55,55);background-color:rgb(40,40,40);"
            "color:rgb(195,195,195);font:75 12pt \"微软雅黑\";}\n"
            "QPushButton:hover{background-color:rgba(34,34,34,130);border:1px solid rgb(255,49,53);}\n"
            "QPushButton:pressed{color:rgb(255,49,53);background-color:rgb(34,34,34);border:1px solid rgb(255,49,53);}"));
        horizontalLayout_7->addWidget(pushButton_CheckUpdate);

        frame_Link = panel(frame, "frame_Link");
        verticalLayout->addWidget(frame_Link);
        auto* horizontalLayout_8 = box<QHBoxLayout>(frame_Link, "horizontalLayout_8", 6, {-1, -1, -1, -1});
        // loadAboutInfo replaces this text with a rich-text anchor and sets the label's visibility
        // from the built-in settings flag.
        label_Link = named<QLabel>(frame_Link, "label_Link");
        label_Link->setAlignment(Qt::AlignCenter);
        horizontalLayout_8->addWidget(label_Link);
        // The spacer keeps the About page's rows packed at the top.
        verticalLayout->addItem(new QSpacerItem(20, 227, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(page_TipInfo);

        // The order matters. Texts are set first, then page 0 is shown. connectSlotsByName runs
        // last, so every named child exists when it matches the dialog's on_<object>_<signal>
        // slots. Renaming a widget here quietly cuts it off from its slot.
        retranslateUi(dia);
        stackedWidget->setCurrentIndex(0);
        QMetaObject::connectSlotsByName(dia);
    }

    // The dialog calls this again after each successful language change. It only sets texts, so
    // the combo boxes' items are untouched: the language names stay as they are, and the dialog
    // refills the theme entry itself.
    void retranslateUi(QDialog* dia)
    {
        dia->setWindowTitle(QCoreApplication::translate("DSettingsDia", "Settings"));
        label_Title->setText(QCoreApplication::translate("DSettingsDia", "Settings"));
        // The close button shows no text; its whole look comes from titleBarStyle::closeButton.
        pushButton_Close->setText(QString());
        pushButton_General->setText(QCoreApplication::translate("DSettingsDia", "General"));
        pushButton_About->setText(QCoreApplication::translate("DSettingsDia", "About"));
        label->setText(QCoreApplication::translate("DSettingsDia", "Language"));
        label_2->setText(QCoreApplication::translate("DSettingsDia", "Theme"));
        label_3->setText(QCoreApplication::translate("DSettingsDia", "Auto start"));
        checkBox_AutoStart->setText(
            QCoreApplication::translate("DSettingsDia", "Launch applications when the system starts (Minimized)"));
        checkBox_Minimize->setText(QCoreApplication::translate("DSettingsDia", "Minimize startup to tray"));
        checkBox_Close->setText(QCoreApplication::translate("DSettingsDia", "Close startup to tray"));
        // Placeholders: the dialog fills them from the built-in settings
        // before the About page is ever shown, so they need no translation.
        label_AppName->setText(QStringLiteral("Quorix"));
        label_APP->setText(QCoreApplication::translate("DSettingsDia", "Application software"));
        label_Copyright->setText(QStringLiteral("Copyright © Quorix"));
        label_AppVersion->setText(QStringLiteral("V_2020.03.17.0001"));
        pushButton_CheckUpdate->setText(QCoreApplication::translate("DSettingsDia", "Check Update"));
        label_Link->setText(QStringLiteral("Link"));
    }

private:
    // Each frame is built through this helper, so each gets an object name and, when one is given,
    // its own style. The default is an empty style.
    static QFrame* panel(QWidget* parent, const char* name, const QString& style = QString())
    {
        return formBuild::frame(parent, name, style);
    }

    // Both combo boxes are at least 25 pixels high and at most 150 wide. A language name longer
    // than that width is cut off in the closed box.
    static QComboBox* combo(QWidget* parent, const char* name)
    {
        auto* c = formBuild::named<QComboBox>(parent, name);
        c->setMinimumHeight(25);
        c->setMaximumWidth(150);
        return c;
    }
};
