#pragma once
// The macro library as the macro page edits it and the key pages list it: its
// macros and their events as records, and each thing the user does to it as
// one call answered with whether the file took it. The macro library
// (control/macrolibrary/) implements it over the library's store and decides
// the number and name a new or imported macro takes and which export targets
// are refused. When a macro's events change it says so with
// sigMacroListHaveChanged, which the device side (app/), its owner, hands to
// the device controller for the keys that play the macro: no page relays it.
//
// GUI thread only.

#include "macroLibrarySource.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class macroLibraryView : public QObject, public macroLibrarySource
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~macroLibraryView() override;

    // Longest macro name the library holds, in UTF-8 bytes.
    static constexpr int maxNameBytes = 63;

    // --- Reads ------------------------------------------------------------------
    // macros() and macroEvents() as macroLibrarySource gives them.
    virtual bool hasMacro(const QByteArray& index) const = 0;

    // --- Whole macros -----------------------------------------------------------
    // A new empty macro "Macro<n>" under the smallest number from 1 that no
    // macro and no key of the keyboards' profiles plays; its index, none
    // when the file did not take it or no number is free.
    [[nodiscard]] virtual std::optional<QByteArray> addMacro() = 0;
    // The macro under that name, cut to maxNameBytes on a character
    // boundary; the name kept, none when the file did not take it.
    [[nodiscard]] virtual std::optional<QString> renameMacro(const QByteArray& index, const QString& name) = 0;
    [[nodiscard]] virtual bool deleteMacro(const QByteArray& index) = 0;
    // The macro of a file of its own, added after the greatest number in use
    // under a name taken from the file's; `index` is the one it took.
    struct Imported {
        macroImportResult result = macroImportResult::NotWritten;
        QByteArray index;
    };
    [[nodiscard]] virtual Imported importMacro(const QString& file) = 0;
    // The macro into a file of its own in `folder`, named after it. One of
    // the program's own files (the library, the settings folder) is never
    // replaced (Refused); any other file that is there only when
    // `replaceExisting` says yes to its path (Declined otherwise).
    enum class ExportOutcome { Written, Failed, Refused, Declined };
    using ReplaceQuestion = std::function<bool(const QString& file)>;
    [[nodiscard]] virtual ExportOutcome exportMacro(const QByteArray& index, const QString& name,
                                                    const QString& folder, const ReplaceQuestion& replaceExisting) = 0;

    // --- A macro's events, each one save of the whole file ------------------------
    // What a recording caught, after the events there: the keys that play
    // the macro follow the library as the file then holds it, taken or not.
    [[nodiscard]] virtual bool appendEvents(const QByteArray& index, const QList<macroEventInfo>& events) = 0;
    // The macro written again under that name with these events (none:
    // cleared).
    [[nodiscard]] virtual bool replaceEvents(const QByteArray& index, const QByteArray& name,
                                             const QList<macroEventInfo>& events) = 0;
    // Every event one of whose attribute values contains the mark.
    [[nodiscard]] virtual bool deleteEvents(const QByteArray& index, const QByteArray& mark) = 0;
    // Events of the mark (a press and its release) changed together: the
    // first with second == 0, the second with second == 1.
    struct EventUpdate {
        int second;
        macroEventInfo event;
    };
    [[nodiscard]] virtual bool updateEvents(const QByteArray& index, const QByteArray& mark,
                                            const QList<EventUpdate>& updates) = 0;
    // One place up (up) or down.
    [[nodiscard]] virtual bool moveEvent(const QByteArray& index, const QByteArray& mark, bool up, int second) = 0;

signals:
    // The events of the macro of that index changed in the library: the keys
    // of the current profile that play it take the new copy.
    void sigMacroListHaveChanged(QString strMacroIndex, QString strMacroName);
};
