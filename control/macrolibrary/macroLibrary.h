#pragma once
// The macro library the pages are handed (see macroLibraryView.h), over the
// library's store: each edit is one save through it, and the numbers, names
// and export targets are decided here rather than by a page. A change of a
// macro's events is said with sigMacroListHaveChanged; its owner hands that
// to the keys that play the macro.
//
// GUI thread only.

#include "macroLibraryView.h"

#include <QString>

class MacroLibraryStore;

class MacroLibrary : public macroLibraryView
{
    Q_OBJECT

public:
    // `store` is borrowed for this object's life. A new macro's number is
    // never one that keys play in the profile files beside the library.
    explicit MacroLibrary(MacroLibraryStore& store, QObject* parent = nullptr);
    ~MacroLibrary() override;

    QList<macroListEntry> macros() const override;
    QList<macroEventInfo> macroEvents(const QByteArray& index) const override;
    bool hasMacro(const QByteArray& index) const override;

    std::optional<QByteArray> addMacro() override;
    std::optional<QString> renameMacro(const QByteArray& index, const QString& name) override;
    bool deleteMacro(const QByteArray& index) override;
    Imported importMacro(const QString& file) override;
    ExportOutcome exportMacro(const QByteArray& index, const QString& name, const QString& folder,
                              const ReplaceQuestion& replaceExisting) override;

    bool appendEvents(const QByteArray& index, const QList<macroEventInfo>& events) override;
    bool replaceEvents(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events) override;
    bool deleteEvents(const QByteArray& index, const QByteArray& mark) override;
    bool updateEvents(const QByteArray& index, const QByteArray& mark, const QList<EventUpdate>& updates) override;
    bool moveEvent(const QByteArray& index, const QByteArray& mark, bool up, int second) override;

private:
    // The numbers of the library's macros and those keys still play.
    QList<int> takenNumbers() const;
    // Says that the macro's events changed, under the name it has.
    void changed(const QByteArray& index);
    // A write of a macro's events: said when the file took it.
    bool changedIf(const QByteArray& index, bool written);

    MacroLibraryStore& m_store;
};
