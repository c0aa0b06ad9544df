#include "entry/PorizeniDat.h"
#include "shell/SpusteniVelomiru.h"

int main(int argc, char *argv[])
{
    // The main window knows nothing of the entry form: the program joins the two.
    return SpustVelomir(argc, argv, PripojPorizeniDat);
}
