#pragma once
// The app-open placement: kept with the others, without behaviour.
class OpenAds {};
