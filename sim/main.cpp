// kestrava-sim: a simulated module on a pseudo-terminal (first cut).
int main()
{
    return 0;
}
