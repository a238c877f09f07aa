#pragma once
// The page behind the key-function engine owns widgets and state of the GUI
// thread; a call to it from the transport's reading thread or from a macro
// play would race them. In debug builds the engine calls its page through
// this wrapper, which asserts the GUI thread before every call; in release
// builds the engine calls the page itself.

#include "keyFunctionEngine.h"

#include <memory>

// The host the engine is to call: `host` itself, or (debug builds) a checking
// wrapper around it, which `keep` then owns. Null stays null.
keyFunctionHost* guiThreadChecked(keyFunctionHost* host, std::unique_ptr<keyFunctionHost>& keep);
