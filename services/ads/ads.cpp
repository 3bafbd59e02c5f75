#include "services/ads/ads.h"
