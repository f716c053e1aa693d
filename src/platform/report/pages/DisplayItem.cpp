/*
 * Gives the rarely used part of an item copy-on-write behaviour: reads fall back to one empty
 * Extra, writes go to a fresh copy.
 */
#include "DisplayItem.h"

namespace report {

const DisplayItem::Extra& DisplayItem::none() {
    static const Extra empty;
    return empty;
}

DisplayItem::Extra& DisplayItem::changed() {
    auto copy = extra ? std::make_shared<Extra>(*extra) : std::make_shared<Extra>();
    // Taken before the move, since `extra` gives only const access; other items holding the old
    // Extra keep it unchanged.
    Extra& result = *copy;
    extra = std::move(copy);
    return result;
}

} // namespace report
