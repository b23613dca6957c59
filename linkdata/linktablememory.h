#pragma once

// The memory behind a LinkTable's texts, for the table itself and its Fill.

#include "linktable.h"
#include "pagereservation.h"
#include "textarena.h"
#include "textstore.h"

namespace vantorel {

struct LinkTable::Memory {
    Memory();

    PageReservation entries; ///< entries 0..kLastIndex
    TextStore texts;         ///< the copies
    TextArena arenas[2];     ///< the current arena and the spare
};

} // namespace vantorel
