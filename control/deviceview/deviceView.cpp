// The destructors live here, so the interfaces' tables and signals have one home.

#include "deviceView.h"
#include "macroLibraryView.h"

deviceView::~deviceView() = default;

deviceLightingView::~deviceLightingView() = default;

macroLibraryView::~macroLibraryView() = default;
