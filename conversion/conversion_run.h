// One conversion run: the forecast address in, the output file out.
#pragma once

// Allocates PageText for the run, fetches ForecastAddress into it, extracts the forecast and
// writes the output file at `outputPath`, stopping at the first stage that fails; PageText is
// released whatever the outcome. Returns 1 when the output file was written, 0 with the failed
// stage's message in ErrorText.
int RunConversion(const char* outputPath);
