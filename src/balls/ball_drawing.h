#pragma once
// Drawing the balls on the drawing page and taking them off it again.
namespace veldrox {

// Every ball in play in its kind's look; a Ghost is left out while it is black.
void drawBalls();
// Every ball's box blanked with attribute 0.
void eraseBalls();

}  // namespace veldrox
