// Addresses of the built-in Open-Meteo forecast source: "open-meteo://HOST/PATH?QUERY" (over
// https) or "open-meteo+http://HOST/PATH?QUERY" (plain http, for a local mirror). The source reads
// the query's zip, latitude, longitude and place itself; every other parameter goes to the
// service as it stands, in place of our default of the same name.
#pragma once

#include <string>

// Whether `address` names the Open-Meteo source.
bool IsOpenMeteoAddress(const char* address);

struct OpenMeteoRequest {
    std::string url;    // the service's address with every parameter of the request
    std::string title;  // "Place, ST", the place= text, or "latitude, longitude"
};

// Turns an Open-Meteo address into the request for its forecast: the coordinates from latitude=
// and longitude= when both are given, else those of the zip= code from the ZIP code table.
// Returns 1, or 0 with the reason in ErrorText (a code not in the table, a coordinate that is
// no number in range, only one coordinate).
int PlanOpenMeteoRequest(const char* address, OpenMeteoRequest* request);
