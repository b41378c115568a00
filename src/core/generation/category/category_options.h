#pragma once

#include "core/options_snapshot.h"

namespace tovrel::generation {

/// Reads one option control from the snapshot at the moment of use.
inline bool option_on(const OptionsSnapshot& options, bool OptionControls::*control) {
    return options.get().*control;
}

}  // namespace tovrel::generation
