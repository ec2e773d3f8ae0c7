/* Start-up and end alone, to subtract from the others. */
int main() { printf("0\n"); return 0; }
