/*
 * Keeps process-wide registries of themable colour and value ids and resolves them through
 * palettes. add appends a name and a default and returns the new index as the id. A Palette holds
 * override maps per group, keyed by OverrideId, where group 0 is the main map. A lookup tries the
 * requested group, then the main map; the id-only getters then fall back to the registered
 * default. initWithDefaults copies every id registered so far into the main map, so ids added
 * later resolve only through that final fallback.
 */
#include "visage/ui/palette.h"

#include <deque>

namespace visage {

namespace {

// Names and defaults are pushed together, so index i in both deques belongs to one id. A deque's
// push_back keeps references to existing elements valid, so the references name() returns survive
// later registrations.
template <typename T> struct Registry {
    std::deque<std::string> names;
    std::deque<T> defaults;
};

// Function-local statics: ids are registered from static initialisers in any order.
Registry<Color>& colorRegistry() {
    static Registry<Color> registry;
    return registry;
}

Registry<float>& valueRegistry() {
    static Registry<float> registry;
    return registry;
}

const std::string& unknownName() {
    // Returned by reference, so it needs static lifetime.
    static const std::string name = "unknown";
    return name;
}

} // namespace

namespace theme {

ColorId ColorId::add(const std::string& name, unsigned int default_argb) {
    Registry<Color>& r = colorRegistry();
    r.names.push_back(name);
    r.defaults.push_back(Color(default_argb));
    // The id is the index just pushed: the first add yields 0 and the third yields 2.
    return ColorId{static_cast<int>(r.names.size()) - 1};
}

int ColorId::count() {
    return static_cast<int>(colorRegistry().names.size());
}

const std::string& ColorId::name() const {
    const Registry<Color>& r = colorRegistry();
    // Any id outside the registry, including the default -1, answers "unknown".
    return id >= 0 && id < count() ? r.names[static_cast<size_t>(id)] : unknownName();
}

Color ColorId::defaultColor() const {
    const Registry<Color>& r = colorRegistry();
    // Out-of-range ids get a default-constructed Color.
    return id >= 0 && id < count() ? r.defaults[static_cast<size_t>(id)] : Color();
}

ValueId ValueId::add(const std::string& name, float default_value) {
    Registry<float>& r = valueRegistry();
    r.names.push_back(name);
    r.defaults.push_back(default_value);
    return ValueId{static_cast<int>(r.names.size()) - 1};
}

int ValueId::count() {
    return static_cast<int>(valueRegistry().names.size());
}

const std::string& ValueId::name() const {
    const Registry<float>& r = valueRegistry();
    return id >= 0 && id < count() ? r.names[static_cast<size_t>(id)] : unknownName();
}

float ValueId::defaultValue() const {
    const Registry<float>& r = valueRegistry();
    return id >= 0 && id < count() ? r.defaults[static_cast<size_t>(id)] : 0.0f;
}

} // namespace theme

void Palette::initWithDefaults() {
    clear();
    // operator[] creates the main map even when no ids are registered.
    auto& main_colors = colors_[theme::OverrideId{}];
    for (int i = 0; i < theme::ColorId::count(); ++i)
        main_colors[theme::ColorId{i}] = theme::ColorId{i}.defaultColor();
    auto& main_values = values_[theme::OverrideId{}];
    for (int i = 0; i < theme::ValueId::count(); ++i)
        main_values[theme::ValueId{i}] = theme::ValueId{i}.defaultValue();
}

void Palette::clear() {
    colors_.clear();
    values_.clear();
}

void Palette::setColor(theme::OverrideId group, theme::ColorId id, const Color& color) {
    colors_[group][id] = color;
}

void Palette::setValue(theme::OverrideId group, theme::ValueId id, float value) {
    values_[group][id] = value;
}

bool Palette::color(theme::OverrideId group, theme::ColorId id, Color& result) const {
    // When group is already the main group, the same map is searched twice, with the same answer.
    for (theme::OverrideId g : {group, theme::OverrideId{}}) {
        auto map = colors_.find(g);
        // A group with no map is skipped, not treated as a miss.
        if (map == colors_.end()) continue;
        auto found = map->second.find(id);
        if (found != map->second.end()) {
            result = found->second;
            return true;
        }
    }
    return false;
}

bool Palette::value(theme::OverrideId group, theme::ValueId id, float& result) const {
    for (theme::OverrideId g : {group, theme::OverrideId{}}) {
        auto map = values_.find(g);
        if (map == values_.end()) continue;
        auto found = map->second.find(id);
        if (found != map->second.end()) {
            result = found->second;
            return true;
        }
    }
    return false;
}

Color Palette::color(theme::ColorId id) const {
    // result starts at the registered default and is overwritten only on a hit, so the lookup's
    // bool can be ignored.
    Color result = id.defaultColor();
    color(theme::OverrideId{}, id, result);
    return result;
}

float Palette::value(theme::ValueId id) const {
    float result = id.defaultValue();
    value(theme::OverrideId{}, id, result);
    return result;
}

} // namespace visage
