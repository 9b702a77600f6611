// Cirrovan: the application object, which the framework's start-up runs.
#include "app/forecast_app.h"

CForecastApp theApp;
int main(int argc, char* argv[]) { return AfxWinMain(argc, argv); }
