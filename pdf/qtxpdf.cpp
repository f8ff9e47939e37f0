#include "qtxpdf.h"
