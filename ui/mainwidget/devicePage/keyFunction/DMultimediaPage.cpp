// The media choices; the numbers are what the key-function engine turns into
// consumer reports, not the order on the page.

#include "DMultimediaPage.h"

namespace {

// The third field is the number saved for the key; Play/Pause (3) comes first on the page, and
// Volume Down (1) comes before Volume Up (0). Captions carry the DMultimediaPage context so this
// page's tr() finds them.
const QList<DChoicePageBase::Choice> kMediaChoices = {
    {"radioButton_playOrPause", QT_TRANSLATE_NOOP("DMultimediaPage", "Play/Pause"), 3},
    {"radioButton_videoStop", QT_TRANSLATE_NOOP("DMultimediaPage", "Stop"), 6},
    {"radioButton_next", QT_TRANSLATE_NOOP("DMultimediaPage", "Next track"), 4},
    {"radioButton_previous", QT_TRANSLATE_NOOP("DMultimediaPage", "Prev track"), 5},
    {"radioButton_volLower", QT_TRANSLATE_NOOP("DMultimediaPage", "Volume Down"), 1},
    {"radioButton_volAdd", QT_TRANSLATE_NOOP("DMultimediaPage", "Volume Up"), 0},
    {"radioButton_mute", QT_TRANSLATE_NOOP("DMultimediaPage", "Mute"), 2},
};

const DChoicePageBase::Options kOptions = {OperateMultimedia,
                                           "label_8", QT_TRANSLATE_NOOP("DMultimediaPage", "Multimedia"), 3,
                                           true};

} // namespace

DMultimediaPage::DMultimediaPage(QWidget* parent)
    : DChoicePageBase(kOptions, kMediaChoices, parent)
{
    setObjectName(QStringLiteral("DMultimediaPage"));
    // Run here because, while the base constructor runs, a virtual call cannot reach this class's
    // translated() override.
    retranslate();
}

DMultimediaPage::~DMultimediaPage() = default;
