/*
 * Defines the host interface's virtual destructor out of line.
 */
#include "keyFunctionHost.h"

keyFunctionHost::~keyFunctionHost() = default;
