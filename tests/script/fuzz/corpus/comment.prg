/* open
 * more
