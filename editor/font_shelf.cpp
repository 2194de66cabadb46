/*
 * Looks fonts up by family and exact size on a 24-slot shelf, and builds one only on a miss.
 */
#include "editor/font_shelf.h"

#include "editor/drawing.h"

namespace trovane {

visage::Font FontShelf::inter(float size) {
    return find(Family::Inter, size);
}

visage::Font FontShelf::mono(float size) {
    return find(Family::Mono, size);
}

visage::Font FontShelf::find(Family family, float size) {
    for (const Kept& k : kept)
        if (k.family == family && k.size == size) return k.font;
    // A miss overwrites the slot at next, cycling in order, so the oldest-built font goes first; a
    // hit never reorders.
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k = {family, size, family == Family::Inter ? interFont(size) : monoFont(size)};
    return k.font;
}

} // namespace trovane
