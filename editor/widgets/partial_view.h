#pragma once

#include <array>

#include <visage/ui.h>

#include "editor/theme.h"
#include "params/params.h"

namespace trovane {

// The card's modal partials on a five-octave axis: one bar per mode of the current material,
// at the mode's ratio under the Stretch exponent and as tall as its strike gain after the
// Strike Pos weighting and the Modes count. Asks for its repaint at the end of every paint
// while shown; the kit paints it again only when what it shows has changed.
class PartialView : public visage::Frame {
public:
    explicit PartialView(Params& params);
    ~PartialView() override = default;

    void draw(visage::Canvas& canvas) override;
    void findStaleArea(visage::StaleArea& area) override;

    struct Partial {
        float axis;  // 0 at ratio 1 to 1 at ratio 32, clamped
        double gain; // bar height as a fraction of the full height
    };
    // The three partials the parameters give, by the same rules as the card tuning.
    static std::array<Partial, 3> partials(const Params& params);

    Params* params;

private:
    // What a paint shows: the theme, the partials and the size.
    struct Look {
        const Theme* theme = nullptr;
        std::array<Partial, 3> partials{};
        float width = 0.0f;
        float height = 0.0f;
        bool operator==(const Look& o) const;
    };
    Look lookNow() const;
    Look shown;
};

} // namespace trovane
