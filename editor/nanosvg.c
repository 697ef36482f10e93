/* nanosvg comes as headers only: its parser and rasteriser are compiled here, once.
   nanosvgrast.h brings in nanosvg.h itself. */
#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"
