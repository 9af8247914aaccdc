// The layers' boundary, checked by the preprocessor alone: compiled with the include roots of the
// library of layer LADDER_LAYER (0 ladder_core, 1 ladder_platform, 2 ladder_views, 3 ladder_lib),
// a header of every layer that library may include is found, and none of a layer above it.
#if !__has_include("core/Errors.h")
#error "core/ is not found"
#endif
#if __has_include("platform/chart/TChart.h") != (LADDER_LAYER >= 1)
#error "platform/ is found below its layer, or not found at or above it"
#endif
// The model is inside ladder_core and above the chart's library.
#if __has_include("model/Ladder.h") != (LADDER_LAYER != 1)
#error "model/ is found from platform/, or not found from another layer"
#endif
#if __has_include("views/FallView.h") != (LADDER_LAYER >= 2)
#error "views/ is found below its layer, or not found at or above it"
#endif
#if __has_include("app/Unit1.h") != (LADDER_LAYER >= 3)
#error "app/ is found below its layer, or not found in it"
#endif
