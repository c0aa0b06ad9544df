#include "shell/SpusteniVelomiru.h"

int main(int argc, char *argv[])
{
    return SpustVelomir(argc, argv);
}
