#pragma once

// The memory behind a LinkTable's texts, for the table itself and its Fill.

#include "linktable.h"
#include "pagereservation.h"
#include "textarena.h"
#include "textstore.h"

namespace vantorel {

struct LinkTable::Memory {
    Memory();

    /// Entries 0..kLastIndex. Const, so that no page of it is ever given
    /// back: an entry not created yet must read as the zeros the system
    /// mapped there (see LinkTable::createUpTo).
    const PageReservation entries;
    TextStore texts;     ///< the copies
    TextArena arenas[2]; ///< the current arena and the spare
};

} // namespace vantorel
