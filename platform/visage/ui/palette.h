#pragma once

#include "visage/graphics/color.h"

#include <map>
#include <string>

namespace visage {

namespace theme {

// Process-wide handles for themable colours and values, each registered once with a name and a
// built-in default. Declare them as static members: `static inline const theme::ColorId
// MyColor = theme::ColorId::add("MyColor", 0xff000000);`
struct ColorId {
    int id = -1;

    static ColorId add(const std::string& name, unsigned int default_argb);
    static int count();
    const std::string& name() const;
    Color defaultColor() const;
    bool operator<(const ColorId& o) const { return id < o.id; }
    bool operator==(const ColorId&) const = default;
};

struct ValueId {
    int id = -1;

    static ValueId add(const std::string& name, float default_value);
    static int count();
    const std::string& name() const;
    float defaultValue() const;
    bool operator<(const ValueId& o) const { return id < o.id; }
    bool operator==(const ValueId&) const = default;
};

// A group of overrides inside a palette; 0 is the palette's main map.
struct OverrideId {
    int id = 0;
    bool operator<(const OverrideId& o) const { return id < o.id; }
    bool operator==(const OverrideId&) const = default;
};

} // namespace theme

using ColorId = theme::ColorId;
using ValueId = theme::ValueId;

// Colours and values for ids, looked up by frames that were given this palette. An id the
// palette does not hold answers its built-in default.
class Palette {
public:
    // Fills the main map with every registered id's default.
    void initWithDefaults();
    void clear();

    void setColor(theme::ColorId id, const Color& color) {
        setColor(theme::OverrideId{}, id, color);
    }
    void setColor(theme::OverrideId group, theme::ColorId id, const Color& color);
    void setValue(theme::ValueId id, float value) { setValue(theme::OverrideId{}, id, value); }
    void setValue(theme::OverrideId group, theme::ValueId id, float value);

    // The group's entry, else the main map's, else false.
    bool color(theme::OverrideId group, theme::ColorId id, Color& result) const;
    bool value(theme::OverrideId group, theme::ValueId id, float& result) const;
    Color color(theme::ColorId id) const;
    float value(theme::ValueId id) const;

private:
    std::map<theme::OverrideId, std::map<theme::ColorId, Color>> colors_;
    std::map<theme::OverrideId, std::map<theme::ValueId, float>> values_;
};

} // namespace visage
