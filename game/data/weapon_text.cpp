#include "game/data/weapon_text.h"

namespace ridgeline {

// Three primary and three secondary weapons. The first of each is owned, equipped and
// free; a victory on the first ten levels pays 200 gold, so the second of each list is
// within reach after two wins and the third after a few more. The shotguns' ranges stay
// short of 30 m: they are the close-quarters guns, and the rifles carry the open ground.
std::string_view builtInWeaponText() {
    return R"(<?xml version="1.0" encoding="us-ascii"?>
<WeaponStore xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <Weapons>
    <Rifle>
      <Name>Scout Carbine</Name>
      <Type>Assault Rifle</Type>
      <MaxPower>35</MaxPower>
      <Damage>35</Damage>
      <Range>80</Range>
      <Accuracy>0.75</Accuracy>
      <MagazineSize>30</MagazineSize>
      <Equiped>true</Equiped>
      <Bought>true</Bought>
      <Price>0</Price>
    </Rifle>
    <Rifle>
      <Name>Ranger AR</Name>
      <Type>Assault Rifle</Type>
      <MaxPower>50</MaxPower>
      <Damage>48.5</Damage>
      <Range>110</Range>
      <Accuracy>0.8</Accuracy>
      <MagazineSize>30</MagazineSize>
      <Equiped>false</Equiped>
      <Bought>false</Bought>
      <Price>400</Price>
    </Rifle>
    <Rifle>
      <Name>Vanguard LMG</Name>
      <Type>Machine Gun</Type>
      <MaxPower>70</MaxPower>
      <Damage>62</Damage>
      <Range>140</Range>
      <Accuracy>0.7</Accuracy>
      <MagazineSize>60</MagazineSize>
      <Equiped>false</Equiped>
      <Bought>false</Bought>
      <Price>1200</Price>
    </Rifle>
    <ShotGun>
      <Name>Breacher 12</Name>
      <Type>Pump Shotgun</Type>
      <MaxPower>40</MaxPower>
      <Damage>40</Damage>
      <Range>20</Range>
      <Accuracy>0.55</Accuracy>
      <MagazineSize>6</MagazineSize>
      <Equiped>true</Equiped>
      <Bought>true</Bought>
      <Price>0</Price>
    </ShotGun>
    <ShotGun>
      <Name>Riot Pump</Name>
      <Type>Pump Shotgun</Type>
      <MaxPower>60</MaxPower>
      <Damage>58.5</Damage>
      <Range>24</Range>
      <Accuracy>0.6</Accuracy>
      <MagazineSize>8</MagazineSize>
      <Equiped>false</Equiped>
      <Bought>false</Bought>
      <Price>400</Price>
    </ShotGun>
    <ShotGun>
      <Name>Warden Auto</Name>
      <Type>Automatic Shotgun</Type>
      <MaxPower>80</MaxPower>
      <Damage>74</Damage>
      <Range>28</Range>
      <Accuracy>0.65</Accuracy>
      <MagazineSize>10</MagazineSize>
      <Equiped>false</Equiped>
      <Bought>false</Bought>
      <Price>1400</Price>
    </ShotGun>
  </Weapons>
</WeaponStore>
)";
}

}  // namespace ridgeline
