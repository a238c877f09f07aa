#pragma once
// The host behind the key-function engine hands what it is told to widgets
// and state of the GUI thread; a call to it from the transport's reading
// thread or from a macro play would race them. In debug builds the engine
// calls its host through this wrapper, which asserts the GUI thread before
// every call; in release builds the engine calls the host itself.

#include "keyFunctionHost.h"

#include <memory>

// The host the engine is to call: `host` itself, or (debug builds) a checking
// wrapper around it, which `keep` then owns. Null stays null.
keyFunctionHost* guiThreadChecked(keyFunctionHost* host, std::unique_ptr<keyFunctionHost>& keep);
