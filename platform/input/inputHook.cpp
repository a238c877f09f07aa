#include "inputHook.h"

#include "inputHookX11.h"

std::unique_ptr<InputHookBackend> createInputHookBackend()
{
    return std::make_unique<X11InputHookBackend>();
}
