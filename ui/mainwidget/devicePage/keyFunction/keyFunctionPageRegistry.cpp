/*
 * Maps each key-function kind to the page that edits it: createKeyFunctionPage walks kPages and
 * builds the page of the first entry whose kind matches, or returns null for a kind the table does
 * not list.
 */
#include "keyFunctionPageRegistry.h"

#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DHotKeyPage.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DKeyWithAppPage.h"
#include "DKeyWithTextPage.h"
#include "DMacroCmdPage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DResetDefaultPage.h"
#include "keyFunctionKinds.h"

namespace {

struct keyFunctionPageEntry {
    int operateType;
    DKeyFunctionPageBase* (*create)(QWidget* parent);
};

// One instance per page class gives a plain function pointer, so the table can be constexpr.
template <class Page>
DKeyFunctionPageBase* makePage(QWidget* parent)
{
    return new Page(parent);
}

// One entry per kind; a second entry with a kind already listed would never be reached.
constexpr keyFunctionPageEntry kPages[] = {
    {OperateNone, &makePage<DResetDefaultPage>},
    {OperateMacro, &makePage<DMacroCmdPage>},
    {OperateRemap, &makePage<DChangeKeyPage>},
    {OperateMouse, &makePage<DMouseKeyPage>},
    {OperateText, &makePage<DKeyWithTextPage>},
    {OperateDisable, &makePage<DKeyDisablePage>},
    {OperateMultimedia, &makePage<DMultimediaPage>},
    {OperateCombination, &makePage<DKeyCombinationPage>},
    {OperateOpenApp, &makePage<DKeyWithAppPage>},
    {OperateShortcut, &makePage<DHotKeyPage>},
    {OperateSwitchProfile, &makePage<DChangProfilePage>},
};

} // namespace

// The new page has parent as its Qt parent, which deletes it; with a null parent the caller owns
// it.
DKeyFunctionPageBase* createKeyFunctionPage(int operateType, QWidget* parent)
{
    for (const keyFunctionPageEntry& entry : kPages) {
        if (entry.operateType == operateType)
            return entry.create(parent);
    }
    return nullptr;
}
