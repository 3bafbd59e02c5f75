/*
 * These tests send weapon records through the XML writer and reader and compare text, records and
 * single values. Reading has three outcomes: a missing element takes its default, a well-formed
 * number the game cannot use is replaced, and text that does not parse throws CatalogueError.
 * Prices are replaced by the largest integer, other numbers by zero. Saving and loading again must
 * change neither records nor bytes, except where characters have no ASCII form or a value is out
 * of range.
 */
#include "game/arsenal/weapon_catalogue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/data/weapon_text.h"

using namespace ridgeline;

using arsenal::CatalogueError;

namespace {

// The owned flag sets both buy and equiped, so records from here are either bought and equipped or
// neither.
Weapons rifle(const char* name, int price, bool owned) {
    Weapons w;
    w.Name = name;
    w.Type = "Assault Rifle";
    w.maxPower = 35;
    w.damage = 35.9f;
    w.range = 80.0f;
    w.accuracy = 0.75f;
    w.ammo_Capacity = 30.0f;
    w.equiped = owned;
    w.buy = owned;
    w.price = price;
    return w;
}

// The root element has no namespace declarations here, unlike the writer's output, so the reader
// must accept both forms.
std::string wrap(const std::string& weapons) {
    return "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n<WeaponStore>\n  <Weapons>\n" + weapons +
           "  </Weapons>\n</WeaponStore>\n";
}

}  // namespace

TEST(WeaponCatalogue, WritesTheFileLayoutExactly) {
    WeaponAbstract c;
    c.weapons.rifleWeapons.push_back(rifle("M4", 0, true));
    // The writer puts out a negative price as it stands. Reading it back would give the largest
    // price instead, so this record is compared as text only.
    Weapons shot = rifle("Pump", -5, false);
    shot.Type.reset();  // no value: left out
    shot.Name = "";     // empty: an empty element
    c.weapons.shotWeapons.push_back(shot);

    // The comparison covers every byte: indentation, element order, and rifles before shotguns. It
    // also fixes the names that differ from the fields, such as ammo_Capacity saved as
    // MagazineSize and buy saved as Bought.
    EXPECT_EQ(arsenal::writeCatalogueXml(c),
              "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n"
              "<WeaponStore xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Weapons>\n"
              "    <Rifle>\n"
              "      <Name>M4</Name>\n"
              "      <Type>Assault Rifle</Type>\n"
              "      <MaxPower>35</MaxPower>\n"
              "      <Damage>35.9</Damage>\n"
              "      <Range>80</Range>\n"
              "      <Accuracy>0.75</Accuracy>\n"
              "      <MagazineSize>30</MagazineSize>\n"
              "      <Equiped>true</Equiped>\n"
              "      <Bought>true</Bought>\n"
              "      <Price>0</Price>\n"
              "    </Rifle>\n"
              "    <ShotGun>\n"
              "      <Name />\n"
              "      <MaxPower>35</MaxPower>\n"
              "      <Damage>35.9</Damage>\n"
              "      <Range>80</Range>\n"
              "      <Accuracy>0.75</Accuracy>\n"
              "      <MagazineSize>30</MagazineSize>\n"
              "      <Equiped>false</Equiped>\n"
              "      <Bought>false</Bought>\n"
              "      <Price>-5</Price>\n"
              "    </ShotGun>\n"
              "  </Weapons>\n"
              "</WeaponStore>\n");

    WeaponAbstract empty;
    EXPECT_NE(arsenal::writeCatalogueXml(empty).find("<Weapons />"), std::string::npos)
        << "empty lists write nothing inside Weapons";
}

TEST(WeaponCatalogue, RoundTripsTheBuiltInCatalogueToIdenticalRecordsAndBytes) {
    // Normalising first is not a condition for reading; the next test parses the same text
    // directly.
    const WeaponAbstract first = arsenal::readCatalogueXml(arsenal::normaliseXml(builtInWeaponText()));
    ASSERT_EQ(first.weapons.rifleWeapons.size(), 3u);
    ASSERT_EQ(first.weapons.shotWeapons.size(), 3u);
    const std::string saved = arsenal::writeCatalogueXml(first);
    const WeaponAbstract second = arsenal::readCatalogueXml(saved);
    EXPECT_EQ(second, first);
    // Comparing the second save with the first shows that repeated saving does not make the file
    // drift.
    EXPECT_EQ(arsenal::writeCatalogueXml(second), saved);
}

TEST(WeaponCatalogue, BuiltInCatalogueStartsWithTheFirstOfEachListOwnedEquippedAndFree) {
    const WeaponAbstract c = arsenal::readCatalogueXml(builtInWeaponText());
    for (const auto* list : {&c.weapons.rifleWeapons, &c.weapons.shotWeapons}) {
        ASSERT_EQ(list->size(), 3u);
        EXPECT_TRUE((*list)[0].buy && (*list)[0].equiped);
        EXPECT_EQ((*list)[0].price, 0);
        // Two victories on the first levels pay 400 gold.
        EXPECT_EQ((*list)[1].price, 400);
        // One expression covers four flags: neither the second nor the third weapon may be bought
        // or equipped.
        EXPECT_FALSE((*list)[1].buy || (*list)[1].equiped || (*list)[2].buy || (*list)[2].equiped);
        EXPECT_GT((*list)[2].price, (*list)[1].price);
        for (const Weapons& w : *list) EXPECT_TRUE(w.Name && !w.Name->empty());
    }
}

TEST(WeaponCatalogue, MissingElementsReadAsZeroAndOtherElementsAreSkipped) {
    const WeaponAbstract c = arsenal::readCatalogueXml(
        wrap("    <Rifle>\n      <Name>Old</Name>\n      <Scope>4x</Scope>\n      <MaxPower>12</MaxPower>\n"
             "      <Bought>true</Bought>\n    </Rifle>\n"
             "    <Pistol><Name>skip me</Name></Pistol>\n"
             "    <ShotGun><Name></Name><Price>7</Price></ShotGun>\n"));
    // The unknown Pistol is skipped together with its Name, so it adds no record to either list.
    ASSERT_EQ(c.weapons.rifleWeapons.size(), 1u);
    const Weapons& w = c.weapons.rifleWeapons[0];
    EXPECT_EQ(w.Name, "Old");
    // An absent element leaves the text without a value, which is distinct from the empty string
    // that an empty element gives below.
    EXPECT_FALSE(w.Type.has_value());
    EXPECT_EQ(w.maxPower, 12);
    EXPECT_EQ(w.price, 0) << "a record missing Price costs nothing";
    EXPECT_EQ(w.damage, 0.0f);
    EXPECT_TRUE(w.buy);
    EXPECT_FALSE(w.equiped);
    ASSERT_EQ(c.weapons.shotWeapons.size(), 1u);
    EXPECT_EQ(c.weapons.shotWeapons[0].Name, "") << "an empty element is an empty string";
    EXPECT_EQ(c.weapons.shotWeapons[0].price, 7);

    // A root element with nothing inside is a valid, empty catalogue, not an error.
    EXPECT_TRUE(arsenal::readCatalogueXml("<WeaponStore/>").weapons.rifleWeapons.empty());
}

TEST(WeaponCatalogue, NonAsciiCharactersAreSavedAsQuestionMarks) {
    // A character that cannot be saved becomes one question mark however many bytes it takes, so
    // the three-byte euro sign before "5" gives "?5". Some literals are split because a hex escape
    // takes in every hex digit that follows: "\xAC5" would be read as a single escape.
    const struct {
        const char* name;
        const char* saved;
    } cases[] = {
        {"Fusil \xC3\xA9lite", "Fusil ?lite"},  // é
        {"\xE2\x82\xAC"
         "5",
         "?5"},                             // a three-byte euro sign
        {"Ace \xF0\x9F\x94\xAB", "Ace ?"},  // a four-byte character
        {"Bad\xFF"
         "byte",
         "Bad?byte"},  // not UTF-8 at all
        {"Tab\tand\x01"
         "bell",
         "Tab\tand?bell"},     // control characters XML cannot hold
        {"<&>\"'", "<&>\"'"},  // escaped, not replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        WeaponAbstract catalogue;
        catalogue.weapons.rifleWeapons.push_back(rifle(c.name, 1, false));
        const std::string text = arsenal::writeCatalogueXml(catalogue);
        // Plain char may be signed; without the cast a byte of 0x80 or more could be negative and
        // pass the test.
        for (char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
        // Reading back also undoes the escaping, so the markup characters in the last case return
        // unchanged.
        EXPECT_EQ(arsenal::readCatalogueXml(text).weapons.rifleWeapons.at(0).Name, c.saved);
    }
}

TEST(WeaponCatalogue, FloatTextIsShortestAndReadsBackToTheSameBits) {
    EXPECT_EQ(arsenal::formatFloat(35.0f), "35");
    EXPECT_EQ(arsenal::formatFloat(0.75f), "0.75");
    EXPECT_EQ(arsenal::formatFloat(0.1f), "0.1");
    EXPECT_EQ(arsenal::formatFloat(-2.5f), "-2.5");
    // These are the awkward floats: 16777217 has no exact float and becomes 16777216, negative
    // zero carries only a sign, and the limits give the smallest and largest finite magnitudes.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            16777217.0f,
                            -0.0f,
                            1e-7f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            123456.789f};
    for (float v : values) {
        SCOPED_TRACE(arsenal::formatFloat(v));
        WeaponAbstract c;
        Weapons w;
        w.damage = v;
        c.weapons.rifleWeapons.push_back(w);
        const float back =
            arsenal::readCatalogueXml(arsenal::writeCatalogueXml(c)).weapons.rifleWeapons[0].damage;
        // The bits are compared because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v));
    }
}

// The file is outside input: numbers the game could not use read as the element's default,
// and a name cannot be made endless.
TEST(WeaponCatalogue, NumbersTheGameCannotUseReadAsZero) {
    struct Case {
        const char* element;
        const char* text;
    };
    // INF and NaN are legal XML spellings, 1e39 is above the largest float of about 3.4e38, and
    // -2147483649 is one below the smallest 32-bit integer. All of them are numbers in form, so
    // they are replaced and do not throw.
    const Case cases[] = {
        {"Damage", "INF"},    {"Damage", "-INF"},        {"Range", "NaN"},
        {"Accuracy", "1e39"}, {"MagazineSize", "-1e39"}, {"MaxPower", "-2147483649"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text);
        const Weapons w =
            arsenal::readCatalogueXml(std::string("<WeaponStore><Weapons><Rifle><") + c.element + ">" +
                                      c.text + "</" + c.element + "></Rifle></Weapons></WeaponStore>")
                .weapons.rifleWeapons.at(0);
        // Comparing the whole record shows that the bad value became the default and that no other
        // field was touched.
        EXPECT_EQ(w, Weapons{});
    }
    const Weapons named =
        arsenal::readCatalogueXml("<WeaponStore><Weapons><ShotGun><Name>" + std::string(100000, 'A') +
                                  "</Name><Type>" + std::string(62, 'x') + "\xc3\xa9\xc3\xa9" +
                                  "</Type></ShotGun></Weapons></WeaponStore>")
            .weapons.shotWeapons.at(0);
    EXPECT_EQ(named.Name->size(), arsenal::maxNameLength);
    // The input is 62 letters and two 2-byte characters, 66 bytes in all. The result keeps 64
    // bytes: the second character goes as a whole and is never split.
    EXPECT_EQ(*named.Type, std::string(62, 'x') + "\xc3\xa9") << "cut between characters";
}

// A price the game cannot ask never makes a weapon free (nor pays its buyer): it reads as the
// largest price there is. Whole prices in range read as written.
TEST(WeaponCatalogue, PricesOutOfRangeReadAsUnbuyable) {
    constexpr std::int32_t unbuyable = std::numeric_limits<std::int32_t>::max();
    // The pairs sit on both sides of the limits. 2147483648 is one too many, 2.5 is not whole, yet
    // 1E2 is accepted because its value is the whole number 100. 2147483647 is in range and
    // happens to equal the replacement.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"2147483648", unbuyable},
        {"99999999999", unbuyable},
        {"1e23", unbuyable},
        {"-5", unbuyable},
        {"-2147483648", unbuyable},
        {"-1e23", unbuyable},
        {"2.5", unbuyable},
        {"INF", unbuyable},
        {"NaN", unbuyable},
        {"2147483647", unbuyable},
        {"400", 400},
        {" +12 ", 12},
        {"0", 0},
        {"1E2", 100},
    };
    for (const auto& [text, price] : cases) {
        SCOPED_TRACE(text);
        const Weapons w = arsenal::readCatalogueXml(std::string("<WeaponStore><Weapons><Rifle><Price>") +
                                                    text + "</Price></Rifle></Weapons></WeaponStore>")
                              .weapons.rifleWeapons.at(0);
        EXPECT_EQ(w.price, price);
    }
}

TEST(WeaponCatalogue, TextThatIsNotACatalogueIsAnError) {
    // Each text fails in its own way: empty, not XML, cut short, wrong root, a word for a number,
    // a unit after a number, and a word that is no XML boolean. One bad element makes the whole
    // read throw; there is no partial catalogue.
    const char* bad[] = {
        "",
        "not xml at all",
        "<WeaponStore><Weapons><Rifle>",
        "<Inventory><Weapons/></Inventory>",
        "<WeaponStore><Weapons><Rifle><Price>ten</Price></Rifle></Weapons></WeaponStore>",
        "<WeaponStore><Weapons><Rifle><Damage>1.5kg</Damage></Rifle></Weapons></WeaponStore>",
        "<WeaponStore><Weapons><Rifle><Bought>yes</Bought></Rifle></Weapons></WeaponStore>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(arsenal::readCatalogueXml(text), CatalogueError);
    }
    // XML number forms that are fine.
    const WeaponAbstract c = arsenal::readCatalogueXml(
        "<WeaponStore><Weapons><Rifle><Price> +12 </Price><Damage>1E2</Damage><Equiped>1</Equiped>"
        "</Rifle></Weapons></WeaponStore>");
    // Spaces around a number, a leading plus, an exponent and 1 for true are all accepted.
    EXPECT_EQ(c.weapons.rifleWeapons.at(0).price, 12);
    EXPECT_EQ(c.weapons.rifleWeapons.at(0).damage, 100.0f);
    EXPECT_TRUE(c.weapons.rifleWeapons.at(0).equiped);
}
