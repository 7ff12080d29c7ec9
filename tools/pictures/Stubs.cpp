/*
 * Defines three painter registration functions with empty bodies; calling them registers nothing.
 */
#include "Painters.h"
namespace pictures {
void RegisterBallPainter() {}
void RegisterSignPainters() {}
void RegisterHelpPainter() {}
}
