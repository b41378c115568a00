#pragma once

// The two variants of the data package: the import formats of versions 4.X and 5.X of the
// marketplace's listing tool. They differ in header, columns and picture entries.

namespace tovrel {

/// Which import format a data package is written in.
enum class PackageVariant {
    Taobao4,  ///< 4.X: one header line, 46 columns
    Taobao5,  ///< 5.X: three header lines, 49 columns
};

}  // namespace tovrel
