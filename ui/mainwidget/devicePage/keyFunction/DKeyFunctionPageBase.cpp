// The shared part of the key-function pages (see the header). A page without
// captions of its own or without a stored function to show keeps these.

#include "DKeyFunctionPageBase.h"

DKeyFunctionPageBase::DKeyFunctionPageBase(QWidget* parent)
    : QWidget(parent)
{
}

DKeyFunctionPageBase::~DKeyFunctionPageBase() = default;

void DKeyFunctionPageBase::retranslate()
{
}

void DKeyFunctionPageBase::loadKeyFunction()
{
}
