/*
 * Answers each query from the built-in model manifest: key-count queries go through lightingFor
 * and model queries through sideLightFor, and a null entry turns into the fallback (tables 104,
 * false with the out-parameter left unwritten, or 0).
 */
#include "lightGeometry.h"

#include "modelManifest.h"

namespace lightGeometry {

int tableSetFor(int keyCount)
{
    const modelManifest::Lighting* l = modelManifest::lightingFor(modelManifest::builtIn(), keyCount);
    return l ? l->tables : 104;
}

bool ledCountFor(int keyCount, int* leds)
{
    const modelManifest::Lighting* l = modelManifest::lightingFor(modelManifest::builtIn(), keyCount);
    // On a miss *leds is left untouched, so the caller's earlier value stays in place.
    if (l)
        *leds = l->leds;
    return l != nullptr;
}

bool musicColumnsFor(int keyCount, int* columns)
{
    const modelManifest::Lighting* l = modelManifest::lightingFor(modelManifest::builtIn(), keyCount);
    if (l)
        *columns = l->musicColumns;
    return l != nullptr;
}

char sideWaveTablesFor(const QString& model)
{
    const modelManifest::SideLight* s = modelManifest::sideLightFor(modelManifest::builtIn(), model);
    if (!s)
        return 0;
    // Any layout other than LeftRight, not only a bottom edge, maps to 'B'.
    return s->layout == modelManifest::SideLayout::LeftRight ? 'A' : 'B';
}

} // namespace lightGeometry
