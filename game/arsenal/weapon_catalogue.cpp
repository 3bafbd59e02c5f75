/*
 * Converts the weapon catalogue between XML and its in-memory lists. Reading parses the whole
 * text, checks the root, then fills one record per rifle or shotgun; malformed values throw
 * `CatalogueError` naming the record and element, while numbers that are well formed but out of
 * range fall back to a fixed value. Writing produces the same elements in a fixed order, with
 * names reduced to ASCII to match the declared encoding. Both directions share the element names,
 * so a change to one needs the same change in the other.
 */
#include "game/arsenal/weapon_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace ridgeline {

namespace arsenal {

namespace {

// The added flag keeps text made only of spaces when it is an element's sole content, so a name of
// one space is not read as empty.
constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Needed before each number is read, since `from_chars` does not skip leading whitespace. Only
// XML's own four space characters count.
std::string_view trimXmlSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Never returns, which is why `parseBool` can end with a call to it. The raw text is quoted
// untrimmed, as it stood in the file.
[[noreturn]] void badValue(std::string_view where, std::string_view element, std::string_view text,
                           const char* expected) {
    throw CatalogueError("weapon catalogue: " + std::string(where) + ": " + std::string(element) + " '" +
                         std::string(text) + "' is not " + expected);
}

// A number out of the 32-bit range reads as the element's default, 0: the file is outside
// input, and no count or price of the game is that large.
std::int32_t parseInt(std::string_view raw, std::string_view where, std::string_view element) {
    std::string_view s = trimXmlSpace(raw);
    std::string_view digits = s;
    // `from_chars` refuses a leading plus, so one is dropped if something follows it. A lone "+"
    // stays and is rejected as no number.
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be consumed: "12x" throws. "99999999999" is consumed but out of range,
    // so it passes this test and becomes 0 below.
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc{} && ec != std::errc::result_out_of_range))
        badValue(where, element, raw, "a 32-bit whole number");
    return ec == std::errc::result_out_of_range ? 0 : value;
}

// "INF", "NaN" and numbers beyond a float's range read as the element's default, 0: every
// use of these values (damage, range, magazine size) needs a finite number, and converting
// a non-finite one to a whole number is undefined.
float parseFloat(std::string_view raw, std::string_view where, std::string_view element) {
    std::string_view s = trimXmlSpace(raw);
    if (s == "INF" || s == "-INF" || s == "NaN") return 0.0f;
    std::string_view digits = s;
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc{} && ec != std::errc::result_out_of_range))
        badValue(where, element, raw, "a number");
    // `from_chars` also accepts spellings such as "inf" and "nan" that the exact comparison above
    // lets by; the finite test catches those.
    return ec == std::errc::result_out_of_range || !std::isfinite(value) ? 0.0f : value;
}

// A price the game cannot ask (beyond the 32-bit range, written as a float, negative) reads
// as the element's maximum, which no balance short of the very top can pay. Reading it as 0
// would give the weapon away, and a negative one would pay the buyer.
std::int32_t parsePrice(std::string_view raw, std::string_view where, std::string_view element) {
    constexpr std::int32_t unbuyable = std::numeric_limits<std::int32_t>::max();
    std::string_view s = trimXmlSpace(raw);
    std::string_view digits = s;
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    const char* last = digits.data() + digits.size();
    std::int64_t whole = 0;
    // Whole numbers are tried first, in 64 bits, so that "3000000000" is seen as too large instead
    // of failing. "1500" returns here, "-5" becomes the maximum, and "2.5e9" stops at the point
    // and goes on to the floating-point attempt.
    if (auto [end, ec] = std::from_chars(digits.data(), last, whole); !digits.empty() && end == last) {
        if (ec == std::errc::result_out_of_range || whole < 0 || whole > unbuyable) return unbuyable;
        return static_cast<std::int32_t>(whole);
    }
    // "1e23", "2.5e9", "INF": a number, but not one a price can be.
    if (s == "INF" || s == "-INF" || s == "NaN") return unbuyable;
    double number = 0.0;
    auto [end, ec] = std::from_chars(digits.data(), last, number);
    if (digits.empty() || end != last || (ec != std::errc{} && ec != std::errc::result_out_of_range))
        badValue(where, element, raw, "a 32-bit whole number");
    // A whole value in range is accepted even in float notation: "1.5e3" gives 1500, while "12.5"
    // gives the maximum. The range is tested before the cast because converting a double that does
    // not fit is undefined.
    if (ec == std::errc{} && number >= 0.0 && number <= unbuyable && number == std::floor(number))
        return static_cast<std::int32_t>(number);
    return unbuyable;
}

// Names are shown on buttons; a file cannot make them longer than a screen can hold.
std::string boundedName(std::string_view text) {
    if (text.size() <= maxNameLength) return std::string(text);
    // `text[cut]` is the first byte to be dropped. If it continues a UTF-8 character, the cut
    // moves back to that character's start, so the result may be a few bytes under the limit but
    // never ends in half a character.
    std::size_t cut = maxNameLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return std::string(text.substr(0, cut));
}

// Case matters: "True" is an error, not true.
bool parseBool(std::string_view raw, std::string_view where, std::string_view element) {
    std::string_view s = trimXmlSpace(raw);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    badValue(where, element, raw, "true or false");
}

// Elements may come in any order. A missing one leaves the default from `Weapons`, and a repeated
// one overwrites the earlier value. `where` only serves error messages.
Weapons readRecord(const pugi::xml_node& node, const std::string& where) {
    Weapons w;
    for (const pugi::xml_node& e : node.children()) {
        // Comments and loose text between the elements are passed over.
        if (e.type() != pugi::node_element) continue;
        const std::string_view name = e.name();
        const std::string_view text = e.text().get();
        if (name == "Name")
            w.Name = boundedName(text);
        else if (name == "Type")
            w.Type = boundedName(text);
        else if (name == "MaxPower")
            w.maxPower = parseInt(text, where, name);
        else if (name == "Damage")
            w.damage = parseFloat(text, where, name);
        else if (name == "Range")
            w.range = parseFloat(text, where, name);
        else if (name == "Accuracy")
            w.accuracy = parseFloat(text, where, name);
        else if (name == "MagazineSize")
            w.ammo_Capacity = parseFloat(text, where, name);
        else if (name == "Equiped")
            w.equiped = parseBool(text, where, name);
        else if (name == "Bought")
            w.buy = parseBool(text, where, name);
        else if (name == "Price")
            w.price = parsePrice(text, where, name);
        // Anything else belongs to a newer or older layout: skipped.
    }
    return w;
}

void writeText(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node e = parent.append_child(name);
    // An empty value still leaves its element behind, so an empty name and an absent one remain
    // distinct when read back.
    if (!value.empty()) e.text().set(value.c_str());
}

void writeRecord(pugi::xml_node node, const Weapons& w) {
    // An unset name or type writes no element at all, and `readRecord` then leaves it unset.
    if (w.Name) writeText(node, "Name", toAscii(*w.Name));
    if (w.Type) writeText(node, "Type", toAscii(*w.Type));
    writeText(node, "MaxPower", std::to_string(w.maxPower));
    writeText(node, "Damage", formatFloat(w.damage));
    writeText(node, "Range", formatFloat(w.range));
    writeText(node, "Accuracy", formatFloat(w.accuracy));
    writeText(node, "MagazineSize", formatFloat(w.ammo_Capacity));
    writeText(node, "Equiped", w.equiped ? "true" : "false");
    writeText(node, "Bought", w.buy ? "true" : "false");
    writeText(node, "Price", std::to_string(w.price));
}

// `load_buffer` works on its own copy, so the document does not depend on `text` after this
// returns.
pugi::xml_document parse(std::string_view text) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), parseFlags, pugi::encoding_utf8);
    // The offset is in bytes from the start of the text.
    if (!result)
        throw CatalogueError(std::string("weapon catalogue is not valid XML: ") + result.description() +
                             " at offset " + std::to_string(result.offset));
    return doc;
}

std::string save(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

// Without a precision, `to_chars` gives the shortest text that reads back as the same float, so
// 0.1f becomes "0.1". It also ignores the locale, so the decimal sign is a point everywhere. The
// non-finite spellings are XML's; `parseFloat` turns them into 0, so such values do not survive a
// round trip.
std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Replaces what the ASCII file cannot carry with question marks: "é5", three bytes in UTF-8,
// becomes "?5". The loss is permanent, so reading the file back gives the question marks.
std::string toAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // XML 1.0 cannot hold most control characters, and a carriage return would come
            // back as a line feed.
            const bool allowed = c >= 0x20 || c == '\t' || c == '\n';
            out += allowed ? static_cast<char>(c) : '?';
            ++i;
            continue;
        }
        // One "?" per character: skip the continuation bytes of a multi-byte sequence.
        std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The lead byte states how many bytes to expect, but only real continuation bytes are
        // skipped. A sequence cut short therefore does not swallow the next character, and a stray
        // continuation byte becomes a "?" of its own.
        std::size_t j = 1;
        while (j < length && i + j < utf8.size() && (static_cast<unsigned char>(utf8[i + j]) & 0xC0) == 0x80)
            ++j;
        out += '?';
        i += j;
    }
    return out;
}

std::string writeCatalogueXml(const WeaponAbstract& catalogue) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // True only because `writeRecord` passes names through `toAscii`; the rest of the text is
    // ASCII already.
    declaration.append_attribute("encoding") = "us-ascii";
    pugi::xml_node root = doc.append_child("WeaponStore");
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    pugi::xml_node list = root.append_child("Weapons");
    for (const Weapons& w : catalogue.weapons.rifleWeapons) writeRecord(list.append_child("Rifle"), w);
    for (const Weapons& w : catalogue.weapons.shotWeapons) writeRecord(list.append_child("ShotGun"), w);
    return save(doc);
}

WeaponAbstract readCatalogueXml(std::string_view text) {
    pugi::xml_document doc = parse(text);
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "WeaponStore")
        throw CatalogueError("weapon catalogue: the root element is '" + std::string(root.name()) +
                             "', not 'WeaponStore'");
    WeaponAbstract catalogue;
    // Counted separately from 1, so an error can say "Rifle 3" and mean the third rifle in the
    // file.
    int rifles = 0, shotGuns = 0;
    // A root without a "Weapons" child gives an empty node with nothing to walk, so the result is
    // an empty catalogue, not an error. Elements of other names are skipped and not counted.
    for (const pugi::xml_node& e : root.child("Weapons").children()) {
        if (e.type() != pugi::node_element) continue;
        const std::string_view name = e.name();
        if (name == "Rifle")
            catalogue.weapons.rifleWeapons.push_back(readRecord(e, "Rifle " + std::to_string(++rifles)));
        else if (name == "ShotGun")
            catalogue.weapons.shotWeapons.push_back(readRecord(e, "ShotGun " + std::to_string(++shotGuns)));
    }
    return catalogue;
}

// Passes text through the same parser flags and indentation as the catalogue, so two files that
// differ only in layout come out equal. Comments are lost, as the flags do not keep them. Invalid
// XML throws `CatalogueError`.
std::string normaliseXml(std::string_view text) {
    return save(parse(text));
}

}  // namespace arsenal

}  // namespace ridgeline
