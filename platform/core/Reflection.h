#pragma once

// Reflection, all of it: the data contexts, the serialisers, the type registry, the builder that
// types describe themselves with, and the registration macros. Include a single part where that
// is enough.
#include "platform/core/ReadContext.h"
#include "platform/core/ReflectionMacros.h"
#include "platform/core/Serializer.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
