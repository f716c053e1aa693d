#pragma once

class QIODevice;

namespace report {

class PageList;

namespace pdf {

// The pages hold what this writer does not draw (rich text, a translucent colour, a face it cannot
// embed): the document is to be written another way.
struct Unsupported {};
// The device refused to take what was written.
struct WriteFailed {};

// Writes the pages as one PDF document: texts stay text, in subsets of their TrueType faces, each text
// shaped once however often the pages repeat it; lines and shapes as paths; each picture once. Throws
// Unsupported or WriteFailed, leaving the device to be discarded.
void writeDocument(const PageList& pages, QIODevice& device);

} // namespace pdf
} // namespace report
