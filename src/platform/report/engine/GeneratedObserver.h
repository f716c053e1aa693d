#pragma once

#include <functional>

namespace report {

class PageList;
class Report;

// Sees every report's pages once they are generated (the tests check their layout there).
using GeneratedObserver = std::function<void(const Report&, const PageList&)>;
// Returns the previous one.
GeneratedObserver setGeneratedObserver(GeneratedObserver observer);

} // namespace report
