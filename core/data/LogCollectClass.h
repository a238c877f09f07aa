#pragma once
// The daily log: one plain-text file per day of program start, opened once per
// run for appending, one time-stamped line per event. Every line is flushed as
// it is written, so the log still explains a run that ended in a crash.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdio>

class LogCollectClass : public QObject
{
    Q_OBJECT

public:
    // Result of openLogFile when the day's file cannot be opened.
    static constexpr int kOpenFailed = 201;

    explicit LogCollectClass(QObject* parent = nullptr);
    ~LogCollectClass() override;

    // Opens the file of today (or of `day`) in `folder` (a local 8-bit path) when
    // `enable` is true. Returns 0, or kOpenFailed when the file cannot be opened;
    // logging then stays off.
    int openLogFile(const char* folder, bool enable);
    int openLogFile(const char* folder, bool enable, const QDate& day);

    // One line stamped with the local time now (or with `at`); nothing happens
    // unless logging is on.
    void writeLine(const char* text);
    void writeLine(const char* text, const QDateTime& at);

    // Appends the text unchanged: no time stamp, no line feed.
    void writeText(const char* text);

    // "2020-1-5_Log.txt": no leading zeros.
    static QString fileNameFor(const QDate& day);

private:
    void append(const QByteArray& bytes);
    void closeFile();

    bool m_enable = false;
    std::FILE* m_file = nullptr;
};
