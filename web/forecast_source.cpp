#include "web/forecast_source.h"

#include "web/open_meteo_address.h"
#include "web/open_meteo_source.h"
#include "web/page_fetcher.h"

int FetchForecastPage(const char* address) {
    return IsOpenMeteoAddress(address) ? FetchOpenMeteoPage(address) : FetchPage(address);
}
